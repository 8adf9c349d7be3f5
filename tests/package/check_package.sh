#!/bin/sh
# Checks what zavelo ships, from a build directory:
#   - the plain install lays out the program and its manual page, nothing else;
#   - the installed program runs a redirected session to the expected transcript;
#   - the manual page formats without warnings, lints clean and gives the
#     README's key map;
#   - the Debian package holds the right files and control fields, its Depends
#     is what dpkg-shlibdeps computes, and it installs and removes cleanly.
#
# Usage: tests/package/check_package.sh <build dir>
#
# It installs and removes the zavelo package with dpkg, so it runs as root.
# What it needs and does not find it installs with apt-get.
set -eu

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 <build dir>   (a configured and built CMake build directory)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
man_page=$src/man/zavelo.1
transcript=$src/tests/e2e/expected/quit_redirected.out

check() { printf 'check: %s\n' "$*"; }
ok() { printf '  ok: %s\n' "$*"; }
fail() {
  printf 'FAIL: %s\n' "$1" >&2
  if [ $# -gt 1 ] && [ -s "$2" ]; then sed 's/^/  | /' "$2" >&2; fi
  exit 1
}

# --- What the check needs ----------------------------------------------------

[ "$(id -u)" = 0 ] || fail "run this as root: it installs and removes the zavelo package with dpkg"

missing=""
need() {  # need <package> <command it provides>
  command -v "$2" >/dev/null 2>&1 || missing="$missing $1"
}
need groff-base groff
need mandoc mandoc
need dpkg-dev dpkg-shlibdeps
need binutils readelf
if [ -n "$missing" ]; then
  if command -v apt-get >/dev/null 2>&1; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    fail "the package check needs these packages; please install them:$missing"
  fi
fi

if [ "$(dpkg-query -W -f '${db:Status-Status}' zavelo 2>/dev/null || true)" = installed ]; then
  fail "the zavelo package is installed already; this check would replace and remove it (dpkg -r zavelo first)"
fi
for f in /usr/bin/zavelo /usr/share/man/man1/zavelo.1.gz; do
  [ ! -e "$f" ] || fail "$f exists already, not from the zavelo package; this check would overwrite and remove it"
done

tmp=$(mktemp -d)
package_installed=no
cleanup() {
  if [ "$package_installed" = yes ]; then dpkg -r zavelo >/dev/null 2>&1 || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' HUP INT TERM

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no CMAKE_PROJECT_VERSION in $build/CMakeCache.txt"
arch=$(dpkg --print-architecture)
echo "build: $build (zavelo $version, $arch)"

# expect_same <what> <expected file> <seen file>: fails with the difference.
expect_same() {
  if ! diff -u "$2" "$3" >"$tmp/diff"; then fail "$1: expected (-) and seen (+) differ" "$tmp/diff"; fi
}

# session <binary>: the closing screen reached by QUIT at the menu, with standard
# input a pipe, standard output and error files, and no controlling terminal.
session() {
  check "$1 on a redirected session without a terminal: status 0, the expected transcript, nothing on stderr"
  status=0
  printf 'QUIT\n\n' | timeout 30 setsid -w "$1" >"$tmp/out" 2>"$tmp/err" || status=$?
  [ "$status" = 0 ] || fail "$1 ended with status $status (124: still running after 30 s); its stderr:" "$tmp/err"
  [ ! -s "$tmp/err" ] || fail "$1 wrote to stderr:" "$tmp/err"
  if ! cmp -s "$transcript" "$tmp/out"; then
    # Line by line, with each CR shown as \r.
    LC_ALL=C sed 's/\r/\\r/g' "$transcript" >"$tmp/want.txt"
    LC_ALL=C sed 's/\r/\\r/g' "$tmp/out" >"$tmp/seen.txt"
    expect_same "the transcript (CR shown as \\r)" "$tmp/want.txt" "$tmp/seen.txt"
    fail "the transcript differs from $transcript (the line ends?)"
  fi
  ok "status 0, $(wc -c <"$tmp/out") bytes byte for byte as $(basename "$transcript")"
}

# --- The plain install -------------------------------------------------------

stage=$tmp/stage
check "DESTDIR=<tmp> cmake --install <build> --prefix /usr/local lays out the program and the manual page only"
DESTDIR=$stage cmake --install "$build" --prefix /usr/local >"$tmp/log" 2>&1 ||
  fail "cmake --install failed:" "$tmp/log"
(cd "$stage" && find . -mindepth 1 -printf '%y %m %p\n' | LC_ALL=C sort -k3) >"$tmp/seen"
cat >"$tmp/want" <<'EOF'
d 755 ./usr
d 755 ./usr/local
d 755 ./usr/local/bin
f 755 ./usr/local/bin/zavelo
d 755 ./usr/local/share
d 755 ./usr/local/share/man
d 755 ./usr/local/share/man/man1
f 644 ./usr/local/share/man/man1/zavelo.1
EOF
expect_same "the files under DESTDIR (type, mode, path)" "$tmp/want" "$tmp/seen"
cmp -s "$man_page" "$stage/usr/local/share/man/man1/zavelo.1" ||
  fail "the installed manual page is not man/zavelo.1"
ok "usr/local/bin/zavelo and usr/local/share/man/man1/zavelo.1, nothing else"

session "$stage/usr/local/bin/zavelo"

# --- The manual page ---------------------------------------------------------

check "groff -man -Tutf8 -ww -z man/zavelo.1 gives no warnings"
groff -man -Tutf8 -ww -z "$man_page" >"$tmp/log" 2>&1 || fail "groff failed:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "groff warns:" "$tmp/log"
ok "no output"

check "mandoc -Tlint man/zavelo.1 is clean"
mandoc -Tlint "$man_page" >"$tmp/log" 2>&1 || fail "mandoc -Tlint complains:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "mandoc -Tlint complains:" "$tmp/log"
ok "no output"

check "the manual page's title line names zavelo $version"
grep -q "^\.TH ZAVELO 1 [^ ]* \"zavelo $version\" " "$man_page" ||
  { grep '^\.TH' "$man_page" >"$tmp/log" || true; fail "its .TH line is not for zavelo $version:" "$tmp/log"; }
ok "$(grep '^\.TH' "$man_page")"

# Each key and its meaning, one "key<TAB>meaning" line each, in order: from the
# README's tables in "## Keys", and from the manual's tagged paragraphs in KEYS.
readme_keys() {
  awk '
    /^## / { keys = ($0 == "## Keys"); next }
    !keys || !/^\|/ { next }
    {
      row = $0
      sub(/^\| */, "", row); sub(/ *\| *$/, "", row)
      if (row ~ /^[-|: ]*$/ || row ~ /^key \|/) next
      n = split(row, cell, / \| /)
      if (n != 2) { print "(a row of " n " cells) " $0; next }
      print cell[1] "\t" cell[2]
    }' "$src/README.md"
}
man_keys() {
  awk '
    function swap(s, from, to,    out, i) {
      out = ""
      while ((i = index(s, from)) > 0) { out = out substr(s, 1, i - 1) to; s = substr(s, i + length(from)) }
      return out s
    }
    function plain(s) {
      s = swap(s, "\\e", "\\"); s = swap(s, "\\-", "-"); s = swap(s, "\\%", "")
      s = swap(s, "\\&", ""); s = swap(s, "\\(aq", "\047")
      return s
    }
    # The words of a font macro line: .B joins them with blanks, .BR and the
    # like (alternating fonts) with nothing.
    function macro_text(line,    name, sep, out, arg, c, quoted, n) {
      name = line; sub(/[ \t].*/, "", name)
      line = substr(line, length(name) + 1)
      sep = (length(name) == 2) ? " " : ""
      out = ""; n = 0
      while (length(line) > 0) {
        sub(/^[ \t]+/, "", line)
        if (line == "") break
        arg = ""
        if (substr(line, 1, 1) == "\"") {
          line = substr(line, 2)
          while (length(line) > 0 && substr(line, 1, 1) != "\"") { arg = arg substr(line, 1, 1); line = substr(line, 2) }
          line = substr(line, 2)
        } else {
          while (length(line) > 0 && (c = substr(line, 1, 1)) != " " && c != "\t") { arg = arg c; line = substr(line, 2) }
        }
        out = out (n++ ? sep : "") arg
      }
      return plain(out)
    }
    function flush() {
      if (key != "") print key "\t" plain(text)
      key = ""; text = ""
    }
    /^\.SH/ { flush(); keys = ($0 ~ /^\.SH +"?KEYS"?$/); next }
    !keys { next }
    /^\.TP/ { flush(); tag = 1; next }
    tag && /^\./ { key = macro_text($0); tag = 0; next }
    /^\./ { flush(); next }
    key != "" { text = text (text == "" ? "" : " ") $0 }
    END { flush() }' "$man_page"
}
check "the manual's KEYS give the README's key map, key by key, in the same words"
readme_keys >"$tmp/readme.keys"
man_keys >"$tmp/man.keys"
[ -s "$tmp/readme.keys" ] || fail "no key table found under \"## Keys\" in README.md"
expect_same "the key map (README.md -, man/zavelo.1 +)" "$tmp/readme.keys" "$tmp/man.keys"
ok "$(wc -l <"$tmp/man.keys") keys alike"

# --- The Debian package ------------------------------------------------------

deb=$build/zavelo_${version}_${arch}.deb
check "cmake --build <build> --target package makes $(basename "$deb")"
rm -f "$deb"
cmake --build "$build" --target package >"$tmp/log" 2>&1 || fail "making the package failed:" "$tmp/log"
[ -f "$deb" ] || { ls "$build" >"$tmp/log"; fail "no $deb; the build directory holds:" "$tmp/log"; }
ok "$deb"

check "dpkg-deb -c: the program and the compressed manual page under /usr, owned by root"
dpkg-deb -c "$deb" >"$tmp/contents" || fail "dpkg-deb -c failed"
awk '{ print $1, $2, $6 }' "$tmp/contents" | LC_ALL=C sort -k3 >"$tmp/seen"
cat >"$tmp/want" <<'EOF'
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/zavelo
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/zavelo.1.gz
EOF
expect_same "the package's contents (mode, owner, path)" "$tmp/want" "$tmp/seen"
ok "usr/bin/zavelo and usr/share/man/man1/zavelo.1.gz"

check "dpkg-deb -I: package, version, architecture, maintainer, section and description"
dpkg-deb -I "$deb" >"$tmp/info" || fail "dpkg-deb -I failed"
sed 's/^/  | /' "$tmp/info"
for expected in \
    "Package=zavelo" \
    "Version=$version" \
    "Architecture=$arch" \
    "Maintainer=zavelo maintainers <maintainers@example.org>" \
    "Section=misc" \
    "Priority=optional"; do
  field=${expected%%=*}
  want=${expected#*=}
  seen=$(dpkg-deb -f "$deb" "$field")
  [ "$seen" = "$want" ] || fail "$field is \"$seen\", not \"$want\""
done
dpkg-deb -f "$deb" Description >"$tmp/description"
[ "$(sed -n 1p "$tmp/description")" = "recipe browser for the text console" ] ||
  fail "the description's summary line is not \"recipe browser for the text console\":" "$tmp/description"
# The long description: lines after the summary, each one blank and some text.
sed 1d "$tmp/description" >"$tmp/long"
[ -s "$tmp/long" ] || fail "the description has no long part:" "$tmp/description"
! grep -qv '^ [^ ]' "$tmp/long" || fail "the long description has badly formed lines:" "$tmp/description"
ok "fields as expected; the description has a summary and $(wc -l <"$tmp/long") lines more"

check "Depends is exactly what dpkg-shlibdeps computes for $build/zavelo"
mkdir -p "$tmp/shlibs/debian"
: >"$tmp/shlibs/debian/control"
(cd "$tmp/shlibs" && dpkg-shlibdeps -O "$build/zavelo") >"$tmp/shlibdeps" 2>"$tmp/log" ||
  fail "dpkg-shlibdeps failed:" "$tmp/log"
want=$(sed -n 's/^shlibs:Depends=//p' "$tmp/shlibdeps")
if dpkg-deb -f "$deb" | grep -q '^Depends:'; then
  seen=$(dpkg-deb -f "$deb" Depends)
  [ -n "$want" ] || fail "the package has Depends: $seen, but dpkg-shlibdeps finds no libraries (a static binary?)"
  [ "$seen" = "$want" ] || fail "Depends is \"$seen\"; dpkg-shlibdeps computes \"$want\""
  ok "Depends: $seen"
else
  [ -z "$want" ] || fail "the package has no Depends field; dpkg-shlibdeps computes \"$want\""
  ok "no Depends field, and dpkg-shlibdeps finds no libraries"
fi

check "dpkg -i installs /usr/bin/zavelo (stripped) and /usr/share/man/man1/zavelo.1.gz (the manual page)"
package_installed=yes
dpkg -i "$deb" >"$tmp/log" 2>&1 || fail "dpkg -i failed:" "$tmp/log"
[ "$(dpkg-query -W -f '${db:Status-Status}' zavelo)" = installed ] || fail "dpkg does not list zavelo as installed"
if [ ! -f /usr/bin/zavelo ] || [ ! -x /usr/bin/zavelo ]; then fail "no executable /usr/bin/zavelo after dpkg -i"; fi
if [ ! -f /usr/share/man/man1/zavelo.1.gz ]; then
  grep -rh '^path-exclude' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d 2>/dev/null >"$tmp/log" || true
  fail "no /usr/share/man/man1/zavelo.1.gz after dpkg -i; dpkg's path-exclude settings:" "$tmp/log"
fi
gzip -dc /usr/share/man/man1/zavelo.1.gz | cmp -s "$man_page" - ||
  fail "/usr/share/man/man1/zavelo.1.gz does not unpack to man/zavelo.1"
readelf -S --wide /usr/bin/zavelo | grep -E '\.symtab|\.debug_' >"$tmp/log" &&
  fail "/usr/bin/zavelo is not stripped; it has:" "$tmp/log"
ok "both in place; the page unpacks to man/zavelo.1"

if command -v man >/dev/null 2>&1; then
  check "man -w zavelo finds /usr/share/man/man1/zavelo.1.gz"
  man -aw zavelo >"$tmp/log" 2>&1 || true
  grep -qx /usr/share/man/man1/zavelo.1.gz "$tmp/log" || fail "man -aw zavelo gives:" "$tmp/log"
  ok "man -aw zavelo: $(tr '\n' ' ' <"$tmp/log" | sed 's/ $//')"
else
  echo "skip: man -w zavelo (man is not installed)"
fi

session /usr/bin/zavelo

check "dpkg -r zavelo removes the program and the manual page"
dpkg -r zavelo >"$tmp/log" 2>&1 || fail "dpkg -r zavelo failed:" "$tmp/log"
package_installed=no
for f in /usr/bin/zavelo /usr/share/man/man1/zavelo.1.gz; do
  [ ! -e "$f" ] || fail "$f is still there after dpkg -r zavelo"
done
status=$(dpkg-query -W -f '${db:Status-Status}' zavelo 2>/dev/null || true)
[ "$status" != installed ] || fail "dpkg still lists zavelo as installed"
ok "both gone; dpkg's status for zavelo: ${status:-none (it is forgotten)}"

echo "package check passed"
