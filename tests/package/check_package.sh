#!/bin/sh
# Checks the Debian packages that make package built, as Debian's own tools
# check them, and what those tools do not see:
#   - lintian --pedantic -I -E finds nothing in the .changes (the source and
#     the binary packages);
#   - a second build of the tree, in another folder, later, with another
#     umask, time zone and locale and without the tests, makes the same
#     .deb, byte for byte (diffoscope shows where they differ);
#   - installed with dpkg into a root of the check's own, its Depends met by
#     this machine's packages, the package passes its own tests (the scripts
#     of debian/tests, run as autopkgtest runs them, against that root);
#   - the installed manual page is clean for mandoc -Tlint, carries the
#     changelog's version and date, gives the README's key map, and at 80
#     columns splits no word with a hyphen its text does not have;
#   - dpkg -r takes the package away again.
#
# Usage: tests/package/check_package.sh <folder with the packages>
#
# The root has a package database of its own and dpkg runs there under
# fakeroot: the machine's /usr and package database are never touched, and
# any user can run the check.
set -eu

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 <folder that make package built the packages in>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)

. "$src/tests/package/report.sh"

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
changes=$build/zavelo_${version}_${arch}.changes
deb=$build/zavelo_${version}_${arch}.deb
[ -f "$changes" ] && [ -f "$deb" ] || fail "no $changes and $deb: make package builds them"
echo "packages: $build (zavelo $version, $arch)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' HUP INT TERM

# expect_same <what> <expected file> <seen file>: fails with the difference.
expect_same() {
  if ! diff -u "$2" "$3" >"$tmp/diff"; then fail "$1: expected (-) and seen (+) differ" "$tmp/diff"; fi
}

# --- What Debian's tools say -------------------------------------------------------

check "lintian --pedantic -I -E finds nothing in $(basename "$changes")"
status=0
# Its temporary files in the check's folder, not left in /tmp. A lintian older
# than the package's Standards-Version (the release the package targets is
# newer than the one checking it) says only that it should be upgraded.
mkdir -p "$tmp/lintian-tmp"
TMPDIR="$tmp/lintian-tmp" lintian --pedantic -I -E --suppress-tags newer-standards-version "$changes" \
  >"$tmp/lintian" 2>"$tmp/lintian.err" || status=$?
# As root it notes that it should not be; nothing else may it say.
grep -vx 'running with root privileges is not recommended!' "$tmp/lintian.err" >>"$tmp/lintian" || true
[ ! -s "$tmp/lintian" ] || fail "lintian reports (status $status):" "$tmp/lintian"
[ "$status" = 0 ] || fail "lintian ended with status $status"
ok "no tag, status 0 (lintian $(lintian --version | sed 's/^Lintian v//')), for $(sed -n '/^Files:/,$p' "$changes" | awk 'NF == 5 { print $5 }' | tr '\n' ' ' | sed 's/ $//')"

check "a second build, in another folder, later, with umask 002, another time zone and locale and no tests, makes the same .deb"
again=$tmp/elsewhere/build
(umask 002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=nocheck "$src/packaging/build-deb" "$again") \
  >"$tmp/log" 2>&1 || fail "the second build failed:" "$tmp/log"
first=$(sha256sum <"$deb" | cut -d' ' -f1)
second=$(sha256sum <"$again/$(basename "$deb")" | cut -d' ' -f1)
if [ "$first" != "$second" ]; then
  diffoscope --text "$tmp/diffoscope" "$deb" "$again/$(basename "$deb")" >/dev/null 2>&1 || true
  fail "the two builds differ (sha256 $first and $second); diffoscope:" "$tmp/diffoscope"
fi
ok "sha256 $first, both"

# --- Installed into a root of the check's own ----------------------------------------

root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
# dpkg looks for the programs it may run in PATH, which for an ordinary user
# often leaves out the sbin folders; this machine's dpkg settings may leave
# documentation out (path-exclude), which the root takes whole.
in_root() {
  PATH=$PATH:/usr/sbin:/sbin fakeroot dpkg --root="$root" --log="$root/var/log/dpkg.log" --path-include='*' "$@"
}

check "dpkg -i into a root of the check's own, its Depends met by this machine's packages"
# The packages it depends on, as this machine has them, make its Depends
# what dpkg checks there.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ :(].*//' | grep . >"$tmp/depends" || true
while read -r name; do
  dpkg-query -s "$name" >>"$root/var/lib/dpkg/status" 2>"$tmp/log" ||
    fail "this machine has no $name, which the package depends on:" "$tmp/log"
  echo >>"$root/var/lib/dpkg/status"
  : >"$root/var/lib/dpkg/info/$name.list"
done <"$tmp/depends"
in_root -i "$deb" >"$tmp/log" 2>&1 || fail "dpkg -i failed:" "$tmp/log"
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${db:Status-Status}' zavelo)" = installed ] ||
  fail "dpkg does not list zavelo as installed in the root"
dpkg-query --admindir="$root/var/lib/dpkg" -L zavelo | while read -r path; do
  [ -d "$root$path" ] || echo "$path"
done >"$tmp/installed"
ok "$(tr '\n' ' ' <"$tmp/installed" | sed 's/ $//'); Depends: $(tr '\n' ' ' <"$tmp/depends" | sed 's/ $//')"

# The tests of debian/tests/control, each run from the source tree with the
# root's programs first in PATH and a scratch folder of its own, as
# autopkgtest runs them; each says which zavelo it ran.
sed -n 's/^Tests: *//p' "$src/debian/tests/control" | tr ', ' '\n\n' | grep . >"$tmp/tests"
[ -s "$tmp/tests" ] || fail "debian/tests/control names no tests"
while read -r test; do
  check "debian/tests/$test against the installed package"
  mkdir "$tmp/test-$test"
  (cd "$src" && PATH=$root/usr/bin:$PATH AUTOPKGTEST_TMP=$tmp/test-$test "debian/tests/$test") \
    >"$tmp/log" 2>&1 || fail "debian/tests/$test failed:" "$tmp/log"
  grep -qx "zavelo: $root/usr/bin/zavelo" "$tmp/log" || fail "debian/tests/$test did not run the installed zavelo:" "$tmp/log"
  sed -n 's/^ok: //p' "$tmp/log" | while IFS= read -r line; do ok "$line"; done
done <"$tmp/tests"

# --- The installed manual page ---------------------------------------------------------

page=$tmp/zavelo.1
gzip -dc "$root/usr/share/man/man1/zavelo.1.gz" >"$page"

check "mandoc -Tlint finds nothing in the installed manual page"
mandoc -Tlint "$page" >"$tmp/log" 2>&1 || fail "mandoc -Tlint complains:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "mandoc -Tlint complains:" "$tmp/log"
ok "no output"

# The date as the changelog's sign-off line writes it ("Wed, 23 Dec 2026 12:00:00 +0000").
release_date=$(LC_ALL=C date -u -d "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Date | awk '{ print $2, $3, $4 }')" +%F)
check "the page's title line names zavelo $version and the changelog's date, $release_date"
grep -q "^\.TH ZAVELO 1 $release_date \"zavelo $version\" " "$page" ||
  { grep '^\.TH' "$page" >"$tmp/log" || true; fail "its .TH line is not for zavelo $version of $release_date:" "$tmp/log"; }
ok "$(grep '^\.TH' "$page")"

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
    END { flush() }' "$page"
}
check "the page's KEYS give the README's key map, key by key, in the same words"
readme_keys >"$tmp/readme.keys"
man_keys >"$tmp/man.keys"
[ -s "$tmp/readme.keys" ] || fail "no key table found under \"## Keys\" in README.md"
expect_same "the key map (README.md -, the manual page +)" "$tmp/readme.keys" "$tmp/man.keys"
ok "$(wc -l <"$tmp/man.keys") keys alike"

# A line that ends in a hyphen after some text splits a word there; joined
# again, the word must be one the page's text has, hyphen and all ("upper-case"
# broken after "upper-"), not one the formatter broke ("termi-nal").
check "man -l at 80 columns splits no word with a hyphen the text does not have"
LC_ALL=C MANWIDTH=80 man -l "$page" >"$tmp/page80" 2>"$tmp/log" || fail "man -l failed:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "man -l warns:" "$tmp/log"
grep -q '^FILES' "$tmp/page80" || fail "man -l gave no FILES section:" "$tmp/page80"
awk 'split_word != "" { print split_word $1; split_word = "" }
     /[^ -]-$/ { split_word = $NF }' "$tmp/page80" |
  sed -e "s/^[(\"']*//" -e "s/[.,;:)\"']*\$//" >"$tmp/splits"
# The page's text as it reads: escapes undone, fonts dropped.
sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\%//g' -e 's/\\&//g' -e "s/\\\\(aq/'/g" \
    -e 's/\\(lq/"/g' -e 's/\\(rq/"/g' -e 's/\\(dq/"/g' -e 's/\\e/\\/g' "$page" >"$tmp/page.text"
: >"$tmp/broken"
while IFS= read -r word; do
  grep -qF -- "$word" "$tmp/page.text" || printf '%s\n' "$word" >>"$tmp/broken"
done <"$tmp/splits"
if [ -s "$tmp/broken" ]; then
  grep -n -A1 -- '[^ -]-$' "$tmp/page80" >>"$tmp/broken" || true
  fail "words split by a hyphen of the formatter's at 80 columns (joined, then the lines):" "$tmp/broken"
fi
ok "$(wc -l <"$tmp/page80") lines; $(wc -l <"$tmp/splits") split at a hyphen, each a word the page has"

# --- And away again ------------------------------------------------------------------

check "dpkg -r zavelo takes away every file the package put in the root"
in_root -r zavelo >"$tmp/log" 2>&1 || fail "dpkg -r zavelo failed:" "$tmp/log"
while read -r path; do
  [ ! -e "$root$path" ] || echo "$path"
done <"$tmp/installed" >"$tmp/left"
[ ! -s "$tmp/left" ] || fail "still there after dpkg -r zavelo:" "$tmp/left"
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${db:Status-Status}' zavelo 2>/dev/null || true)
[ "$status" != installed ] || fail "dpkg still lists zavelo as installed"
ok "all gone; dpkg's status for zavelo there: ${status:-none (it is forgotten)}"

echo "package check passed"
