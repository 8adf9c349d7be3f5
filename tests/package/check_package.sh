#!/bin/sh
# Checks what zavelo ships, from a build directory:
#   - the plain install lays out the program and its manual page, nothing else;
#   - the installed program runs a redirected session to the expected transcript;
#   - the manual page formats without warnings, lints clean, carries the
#     changelog's version and date, gives the README's key map, and at 80
#     columns splits no word with a hyphen its text does not have;
#   - the Debian package holds the right files and control fields, its Depends
#     is what dpkg-shlibdeps computes, lintian finds nothing in it, and it
#     installs and removes cleanly;
#   - the installed program is hardened, and --help, --version and an unknown
#     argument answer on a terminal and leave its settings as they were.
#
# Usage: tests/package/check_package.sh <build dir>
#
# The package is installed with dpkg into a root of the check's own, with a
# package database of its own, under fakeroot: the machine's /usr and
# package database are never touched, and any user can run it. What it
# needs and does not find it installs with apt-get, as root.
set -eu

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 <build dir>   (a configured and built CMake build directory)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
man_page=$build/man/zavelo.1
changelog=$src/packaging/changelog
transcript=$src/tests/e2e/expected/quit_redirected.out

. "$src/tests/package/report.sh"

# --- What the check needs ----------------------------------------------------

missing=""
need() {  # need <package> <command it provides>
  command -v "$2" >/dev/null 2>&1 || missing="$missing $1"
}
need groff-base groff
need mandoc mandoc
need dpkg-dev dpkg-shlibdeps
need binutils readelf
need lintian lintian
need devscripts hardening-check
need man-db man
need bsdutils script
need fakeroot fakeroot
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    fail "the package check needs these packages; please install them:$missing"
  fi
fi

# What the package holds, as dpkg-deb -c shows it (mode, owner, path); a file
# added to the package is one more line here.
package_contents() {
  cat <<'EOF'
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/zavelo
drwxr-xr-x root/root ./usr/libexec/
drwxr-xr-x root/root ./usr/libexec/zavelo/
-rwxr-xr-x root/root ./usr/libexec/zavelo/zavelo-print
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/zavelo/
-rw-r--r-- root/root ./usr/share/doc/zavelo/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/zavelo/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/zavelo.1.gz
EOF
}
# The files among them, which dpkg -i puts in place and dpkg -r takes away.
package_files=$(package_contents | awk '/^-/ { sub(/^\./, "", $3); print $3 }')

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' HUP INT TERM

# The root the package is installed into, with its own package database and
# log; dpkg's settings on this machine may leave out documentation
# (path-exclude), which the root's install takes whole.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
# dpkg looks for the programs it may run in PATH, which for an ordinary
# user often leaves out the sbin folders.
in_root() {
  PATH=$PATH:/usr/sbin:/sbin fakeroot dpkg --root="$root" --log="$root/var/log/dpkg.log" --path-include='*' "$@"
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no CMAKE_PROJECT_VERSION in $build/CMakeCache.txt"
# The changelog as Debian's own tools read it.
dpkg-parsechangelog -l "$changelog" >"$tmp/changelog.fields" 2>&1 ||
  fail "dpkg-parsechangelog cannot read $changelog:" "$tmp/changelog.fields"
changelog_field() { dpkg-parsechangelog -l "$changelog" -S "$1"; }
[ "$(changelog_field Version)" = "$version" ] ||
  fail "the changelog's version is $(changelog_field Version), the build's $version"
# The date as its sign-off line writes it ("Wed, 23 Dec 2026 12:00:00 +0000").
release_date=$(LC_ALL=C date -u -d "$(changelog_field Date | awk '{ print $2, $3, $4 }')" +%F)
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
check "DESTDIR=<tmp> cmake --install <build> --prefix /usr/local lays out the program, its print helper and the manual page only"
DESTDIR=$stage cmake --install "$build" --prefix /usr/local >"$tmp/log" 2>&1 ||
  fail "cmake --install failed:" "$tmp/log"
(cd "$stage" && find . -mindepth 1 -printf '%y %m %p\n' | LC_ALL=C sort -k3) >"$tmp/seen"
cat >"$tmp/want" <<'EOF'
d 755 ./usr
d 755 ./usr/local
d 755 ./usr/local/bin
f 755 ./usr/local/bin/zavelo
d 755 ./usr/local/libexec
d 755 ./usr/local/libexec/zavelo
f 755 ./usr/local/libexec/zavelo/zavelo-print
d 755 ./usr/local/share
d 755 ./usr/local/share/man
d 755 ./usr/local/share/man/man1
f 644 ./usr/local/share/man/man1/zavelo.1
EOF
expect_same "the files under DESTDIR (type, mode, path)" "$tmp/want" "$tmp/seen"
cmp -s "$man_page" "$stage/usr/local/share/man/man1/zavelo.1" ||
  fail "the installed manual page is not the configured one, $man_page"
ok "usr/local/bin/zavelo, usr/local/libexec/zavelo/zavelo-print and usr/local/share/man/man1/zavelo.1, nothing else"

session "$stage/usr/local/bin/zavelo"

# --- The manual page ---------------------------------------------------------

check "groff -man -Tutf8 -ww -z <build>/man/zavelo.1 gives no warnings"
groff -man -Tutf8 -ww -z "$man_page" >"$tmp/log" 2>&1 || fail "groff failed:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "groff warns:" "$tmp/log"
ok "no output"

check "mandoc -Tlint <build>/man/zavelo.1 is clean"
mandoc -Tlint "$man_page" >"$tmp/log" 2>&1 || fail "mandoc -Tlint complains:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "mandoc -Tlint complains:" "$tmp/log"
ok "no output"

check "the manual page's title line names zavelo $version and the changelog's date, $release_date"
grep -q "^\.TH ZAVELO 1 $release_date \"zavelo $version\" " "$man_page" ||
  { grep '^\.TH' "$man_page" >"$tmp/log" || true; fail "its .TH line is not for zavelo $version of $release_date:" "$tmp/log"; }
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

# A line that ends in a hyphen after some text splits a word there; joined
# again, the word must be one the page's text has, hyphen and all ("upper-case"
# broken after "upper-"), not one the formatter broke ("termi-nal").
check "man -l at 80 columns splits no word with a hyphen the text does not have"
LC_ALL=C MANWIDTH=80 man -l "$man_page" >"$tmp/page80" 2>"$tmp/log" || fail "man -l failed:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "man -l warns:" "$tmp/log"
grep -q '^FILES' "$tmp/page80" || fail "man -l gave no FILES section:" "$tmp/page80"
awk 'split_word != "" { print split_word $1; split_word = "" }
     /[^ -]-$/ { split_word = $NF }' "$tmp/page80" |
  sed -e "s/^[(\"']*//" -e "s/[.,;:)\"']*\$//" >"$tmp/splits"
# The page's text as it reads: escapes undone, fonts dropped.
sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\%//g' -e 's/\\&//g' -e "s/\\\\(aq/'/g" \
    -e 's/\\(lq/"/g' -e 's/\\(rq/"/g' -e 's/\\(dq/"/g' -e 's/\\e/\\/g' "$man_page" >"$tmp/page.text"
: >"$tmp/broken"
while IFS= read -r word; do
  grep -qF -- "$word" "$tmp/page.text" || printf '%s\n' "$word" >>"$tmp/broken"
done <"$tmp/splits"
if [ -s "$tmp/broken" ]; then
  grep -n -A1 -- '[^ -]-$' "$tmp/page80" >>"$tmp/broken" || true
  fail "words split by a hyphen of the formatter's at 80 columns (joined, then the lines):" "$tmp/broken"
fi
ok "$(wc -l <"$tmp/page80") lines; $(wc -l <"$tmp/splits") split at a hyphen, each a word the page has"

# --- The Debian package ------------------------------------------------------

deb=$build/zavelo_${version}_${arch}.deb
check "cmake --build <build> --target package makes $(basename "$deb")"
rm -f "$deb"
cmake --build "$build" --target package >"$tmp/log" 2>&1 || fail "making the package failed:" "$tmp/log"
[ -f "$deb" ] || { ls "$build" >"$tmp/log"; fail "no $deb; the build directory holds:" "$tmp/log"; }
ok "$deb"

check "dpkg-deb -c: the program, the compressed manual page, the copyright file and changelog under /usr, owned by root"
dpkg-deb -c "$deb" >"$tmp/contents" || fail "dpkg-deb -c failed"
awk '{ print $1, $2, $6 }' "$tmp/contents" | LC_ALL=C sort -k3 >"$tmp/seen"
package_contents | LC_ALL=C sort -k3 >"$tmp/want"
expect_same "the package's contents (mode, owner, path)" "$tmp/want" "$tmp/seen"
ok "$(echo $package_files)"

check "the package's copyright file and changelog.gz are LICENSE's and packaging/changelog's"
mkdir "$tmp/unpacked"
dpkg-deb -x "$deb" "$tmp/unpacked"
gzip -dc "$tmp/unpacked/usr/share/doc/zavelo/changelog.gz" | cmp -s "$changelog" - ||
  fail "changelog.gz does not unpack to packaging/changelog"
copyright=$tmp/unpacked/usr/share/doc/zavelo/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format:" "$copyright"
# The licence text, its blank lines written " .", is LICENSE's notice.
sed -n '/^License: /,$p' "$copyright" | sed -e 1d -e 's/^ //' -e 's/^\.$//' >"$tmp/licence.seen"
sed -n '/^Copyright (c)/,$p' "$src/LICENSE" | sed -e 1,2d >"$tmp/licence.want"
expect_same "the copyright file's licence text (LICENSE -, copyright +)" "$tmp/licence.want" "$tmp/licence.seen"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")" "$copyright" ||
  fail "the copyright file does not name LICENSE's copyright holder:" "$copyright"
ok "$(sed -n 's/^License: //p' "$copyright") licence, $(wc -l <"$tmp/licence.seen") lines as in LICENSE"

check "dpkg-deb -I: package, version, architecture, maintainer, section and description"
dpkg-deb -I "$deb" >"$tmp/info" || fail "dpkg-deb -I failed"
sed 's/^/  | /' "$tmp/info"
for expected in \
    "Package=zavelo" \
    "Version=$version" \
    "Architecture=$arch" \
    "Maintainer=$(changelog_field Maintainer)" \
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

helper=$build/stage/libexec/zavelo/zavelo-print
check "Depends is exactly what dpkg-shlibdeps computes for $build/zavelo and its print helper"
mkdir -p "$tmp/shlibs/debian"
: >"$tmp/shlibs/debian/control"
(cd "$tmp/shlibs" && dpkg-shlibdeps -O "$build/zavelo" "$helper") >"$tmp/shlibdeps" 2>"$tmp/log" ||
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

check "lintian --pedantic -I -E finds nothing in the package"
status=0
lintian --pedantic -I -E "$deb" >"$tmp/lintian" 2>"$tmp/lintian.err" || status=$?
# As root it notes that it should not be; nothing else may it say.
grep -vx 'running with root privileges is not recommended!' "$tmp/lintian.err" >>"$tmp/lintian" || true
[ ! -s "$tmp/lintian" ] || fail "lintian reports (status $status):" "$tmp/lintian"
[ "$status" = 0 ] || fail "lintian ended with status $status"
ok "no tag, status 0 (lintian $(lintian --version | sed 's/^Lintian v//'))"

check "dpkg -i into a root of the check's own: its Depends met by this machine's packages, every file in place"
# The packages it depends on, as this machine has them, make its Depends
# what dpkg checks there.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ :(].*//' | grep . >"$tmp/depends" || true
while read -r name; do
  dpkg-query -s "$name" >>"$root/var/lib/dpkg/status" 2>"$tmp/log" || fail "this machine has no $name, which the package depends on:" "$tmp/log"
  echo >>"$root/var/lib/dpkg/status"
  : >"$root/var/lib/dpkg/info/$name.list"
done <"$tmp/depends"
in_root -i "$deb" >"$tmp/log" 2>&1 || fail "dpkg -i failed:" "$tmp/log"
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${db:Status-Status}' zavelo)" = installed ] ||
  fail "dpkg does not list zavelo as installed in $root"
if [ ! -f "$root/usr/bin/zavelo" ] || [ ! -x "$root/usr/bin/zavelo" ]; then fail "no executable /usr/bin/zavelo after dpkg -i"; fi
gzip -dc "$root/usr/share/man/man1/zavelo.1.gz" | cmp -s "$man_page" - ||
  fail "/usr/share/man/man1/zavelo.1.gz does not unpack to the configured page, $man_page"
for program in /usr/bin/zavelo /usr/libexec/zavelo/zavelo-print; do
  readelf -S --wide "$root$program" | grep -E '\.symtab|\.debug_|\.comment' >"$tmp/log" &&
    fail "$program is not stripped; it has:" "$tmp/log"
done
for f in $package_files; do
  [ -f "$root$f" ] || fail "no $f after dpkg -i"
done
ok "all in place under $root, Depends met ($(tr '\n' ' ' <"$tmp/depends" | sed 's/ $//')); the page unpacks to $man_page; the program has no symbols, debugging data or .comment"

check "hardening-check /usr/bin/zavelo: PIE, stack protection, fortified functions, read-only relocations and immediate binding"
hardening-check "$root/usr/bin/zavelo" >"$tmp/hardening" 2>&1 || true
sed 's/^/  | /' "$tmp/hardening"
for what in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
            "Read-only relocations" "Immediate binding"; do
  grep -q "^ $what: yes" "$tmp/hardening" || fail "hardening-check does not say \"$what: yes\":" "$tmp/hardening"
done
ok "the five read yes"

# on_terminal <shell command>: runs it on a new pseudo-terminal (script(1)),
# with the terminal's settings (stty -g) read before and after; what reached
# the terminal is in $tmp/terminal, with CR LF as LF, the status in $status.
# It fails when the settings differ or escape sequences reached the terminal.
on_terminal() {
  rm -f "$tmp/stty.before" "$tmp/stty.after" "$tmp/status"
  timeout 30 script -q -e -c "stty -g >'$tmp/stty.before'; $1; echo \$? >'$tmp/status'; stty -g >'$tmp/stty.after'" \
    /dev/null </dev/null >"$tmp/terminal.raw" 2>&1 || true
  if [ ! -s "$tmp/stty.before" ] || [ ! -s "$tmp/stty.after" ] || [ ! -s "$tmp/status" ]; then
    fail "$1 on a pseudo-terminal did not end within 30 s; the terminal showed:" "$tmp/terminal.raw"
  fi
  status=$(cat "$tmp/status")
  tr -d '\r' <"$tmp/terminal.raw" >"$tmp/terminal"
  if ! cmp -s "$tmp/stty.before" "$tmp/stty.after"; then
    cat "$tmp/stty.before" "$tmp/stty.after" >"$tmp/log"
    fail "$1 changed the terminal's settings (stty -g before, after):" "$tmp/log"
  fi
  if grep -q "$(printf '\033')" "$tmp/terminal"; then
    fail "$1 sent escape sequences to the terminal:" "$tmp/terminal"
  fi
}

check "zavelo --help on a terminal: the usage on standard output, status 0, the terminal's settings unchanged"
on_terminal "$root/usr/bin/zavelo --help"
[ "$status" = 0 ] || fail "zavelo --help ended with status $status:" "$tmp/terminal"
head -n1 "$tmp/terminal" | grep -qx 'Usage: zavelo \[--help | --version\]' ||
  fail "zavelo --help does not begin with its usage line:" "$tmp/terminal"
for text in "no other arguments" "Ctrl+\\" "man zavelo"; do
  grep -qF -- "$text" "$tmp/terminal" || fail "zavelo --help does not say \"$text\":" "$tmp/terminal"
done
ok "$(wc -l <"$tmp/terminal") lines, no escape sequence, stty -g the same before and after"

check "zavelo --version on a terminal: zavelo $version, status 0, the terminal's settings unchanged"
on_terminal "$root/usr/bin/zavelo --version"
[ "$status" = 0 ] || fail "zavelo --version ended with status $status:" "$tmp/terminal"
printf 'zavelo %s\n' "$version" >"$tmp/want"
expect_same "zavelo --version" "$tmp/want" "$tmp/terminal"
ok "$(cat "$tmp/terminal")"

check "zavelo --frobnicate on a terminal: the refusal and the usage line on standard error only, status 2"
on_terminal "$root/usr/bin/zavelo --frobnicate >'$tmp/out' 2>'$tmp/err'"
[ "$status" = 2 ] || fail "zavelo --frobnicate ended with status $status:" "$tmp/err"
[ ! -s "$tmp/out" ] || fail "zavelo --frobnicate wrote to standard output:" "$tmp/out"
[ ! -s "$tmp/terminal" ] || fail "zavelo --frobnicate wrote to the terminal:" "$tmp/terminal"
printf '%s\n' "zavelo: unknown argument '--frobnicate'" 'Usage: zavelo [--help | --version]' >"$tmp/want"
expect_same "zavelo --frobnicate's standard error" "$tmp/want" "$tmp/err"
ok "$(head -n1 "$tmp/err")"

check "zavelo --version into a full device: the error on standard error, status 1"
status=0
"$root/usr/bin/zavelo" --version >/dev/full 2>"$tmp/err" || status=$?
[ "$status" = 1 ] || fail "zavelo --version >/dev/full ended with status $status:" "$tmp/err"
grep -qx 'zavelo: cannot write to standard output: .*' "$tmp/err" ||
  fail "zavelo --version >/dev/full does not say that standard output cannot be written:" "$tmp/err"
ok "$(cat "$tmp/err")"

check "man -w zavelo finds the page where the package put it"
MANPATH=$root/usr/share/man man -aw zavelo >"$tmp/log" 2>&1 || true
grep -qx "$root/usr/share/man/man1/zavelo.1.gz" "$tmp/log" || fail "man -aw zavelo gives:" "$tmp/log"
ok "man -aw zavelo: $(tr '\n' ' ' <"$tmp/log" | sed 's/ $//')"

session "$root/usr/bin/zavelo"

check "dpkg -r zavelo removes every file of the package"
in_root -r zavelo >"$tmp/log" 2>&1 || fail "dpkg -r zavelo failed:" "$tmp/log"
for f in $package_files /usr/share/doc/zavelo; do
  [ ! -e "$root$f" ] || fail "$f is still there after dpkg -r zavelo"
done
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${db:Status-Status}' zavelo 2>/dev/null || true)
[ "$status" != installed ] || fail "dpkg still lists zavelo as installed"
ok "all gone; dpkg's status for zavelo there: ${status:-none (it is forgotten)}"

echo "package check passed"
