#!/bin/sh
# Checks the RPMs that make rpm built:
#   - rpmlint, with Fedora's settings (packaging/rpmlint.toml), reports no
#     error and no warning on packaging/zavelo.spec and the source and binary
#     RPMs but the two a package without a home page must draw;
#   - the spec file says what debian/ says: the changelog's version, the
#     summary and description of debian/control;
#   - the binary RPM holds the files of the Debian package that make package
#     built (the program, the print helper, the manual page and the licence),
#     its licence is LICENSE, and LICENSE is the licence debian/copyright gives;
#   - its program is the changelog's version and needs the terminfo library.
#
# Usage: tests/package/check_rpm.sh <build folder>    (after make package and make rpm)
set -eu

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 <build folder that make rpm and make package built in>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
spec=$src/packaging/zavelo.spec

. "$src/tests/package/report.sh"

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
rpm=$build/zavelo-$version-1.$(uname -m).rpm
srpm=$build/zavelo-$version-1.src.rpm
deb=$build/zavelo_${version}_$(dpkg --print-architecture).deb
for file in "$rpm" "$srpm" "$deb"; do
  [ -f "$file" ] || fail "no $file: make package and make rpm build it"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' HUP INT TERM

# zavelo has no home page and no place that publishes its tarballs, so that
# the spec file has no URL tag and its Source0 is a bare file name: rpmlint
# warns about both, and Fedora's settings filter neither. They stay visible
# here, and are the only warnings accepted.
accepted='^zavelo\.(src|x86_64|spec): W: (no-url-tag|invalid-url Source0: zavelo-[0-9.]+\.tar\.gz)$'
check "rpmlint finds no error and no warning in the spec file and the RPMs but no-url-tag and invalid-url Source0"
status=0
rpmlint -c "$src/packaging/rpmlint.toml" "$spec" "$srpm" "$rpm" >"$tmp/rpmlint" 2>&1 || status=$?
summary=$(grep -E '[0-9]+ errors, [0-9]+ warnings' "$tmp/rpmlint" || true)
grep -E '^zavelo[.]' "$tmp/rpmlint" | sed "s/^zavelo\.$(uname -m):/zavelo.x86_64:/" >"$tmp/tags" || true
grep -Ev "$accepted" "$tmp/tags" >"$tmp/other" || true
[ ! -s "$tmp/other" ] || fail "rpmlint reports (status $status):" "$tmp/rpmlint"
echo "$summary" | grep -q ' 0 errors, ' || fail "rpmlint reports (status $status):" "$tmp/rpmlint"
[ "$status" = 0 ] || fail "rpmlint ended with status $status:" "$tmp/rpmlint"
ok "$(echo "$summary" | sed "s/^ *//; s/;* *has taken.*//"); accepted: $(sort -u "$tmp/tags" | sed 's/^[^ ]* W: //' | sort -u | tr '\n' ',' | sed 's/,$//; s/,/, /g')"

# spec_field <name>: the value of a tag of the spec file's preamble.
spec_field() { sed -n "s/^$1: *//p" "$spec" | head -n 1; }
check "the spec file gives debian/'s version, summary and description"
[ "$(spec_field Version)" = "$version" ] || fail "the spec file's Version is $(spec_field Version), the changelog's $version"
deb_summary=$(sed -n 's/^Description: //p' "$src/debian/control")
first=$(printf "%s" "$deb_summary" | cut -c1 | tr '[:lower:]' '[:upper:]')
[ "$(spec_field Summary)" = "$first$(printf "%s" "$deb_summary" | cut -c2-)" ] ||
  fail "the spec file's Summary, \"$(spec_field Summary)\", is not debian/control's \"$deb_summary\""
sed -n '/^Description: /,/^$/p' "$src/debian/control" | sed -e 1d -e '/^$/d' -e 's/^ //' -e 's/^\.$//' >"$tmp/description.deb"
sed -n '/^%description/,/^%/p' "$spec" | sed -e 1d -e '$d' | sed -e '${/^$/d}' >"$tmp/description.rpm"
diff -u "$tmp/description.deb" "$tmp/description.rpm" >"$tmp/diff" ||
  fail "the descriptions of debian/control (-) and the spec file (+) differ:" "$tmp/diff"
ok "$version; $(spec_field Summary); $(wc -l <"$tmp/description.rpm") lines of description alike"

# The files of each package, one path a line, the licence named "licence";
# what only one kind of package has besides (Debian's changelog, rpm's
# build-id links) left out.
check "the RPM holds the Debian package's files: the program, the print helper, the manual page, the licence"
dpkg-deb -c "$deb" | awk '/^-/ { sub(/^\./, "", $6); print $6 }' |
  sed -e 's|^/usr/share/doc/zavelo/copyright$|licence|' -e '\|^/usr/share/doc/zavelo/changelog|d' |
  LC_ALL=C sort >"$tmp/deb.files"
rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm" | awk '/^-/ { print $2 }' |
  sed -e 's|^/usr/share/licenses/zavelo/LICENSE$|licence|' |
  LC_ALL=C sort >"$tmp/rpm.files"
if ! diff -u "$tmp/deb.files" "$tmp/rpm.files" >"$tmp/diff"; then
  fail "the Debian package's files (-) and the RPM's (+) differ:" "$tmp/diff"
fi
mkdir "$tmp/rpm"
(cd "$tmp/rpm" && rpm2cpio "$rpm" | cpio -idm --quiet)
cmp -s "$src/LICENSE" "$tmp/rpm/usr/share/licenses/zavelo/LICENSE" ||
  fail "the RPM's licence is not LICENSE"
ok "$(tr '\n' ' ' <"$tmp/rpm.files" | sed 's/ $//')"

# LICENSE's text below its copyright line, against the paragraphs of the
# licence debian/copyright names for "Files: *".
check "LICENSE is the $(sed -n '/^Files: \*$/,/^$/s/^License: //p' "$src/debian/copyright") licence of debian/copyright"
sed -n '/^Copyright /,$p' "$src/LICENSE" | sed -e 1,2d >"$tmp/licence.file"
name=$(sed -n '/^Files: \*$/,/^$/s/^License: //p' "$src/debian/copyright")
sed -n "/^License: $name\$/,/^[^ ]/p" "$src/debian/copyright" | sed -e 1d -e '/^[^ ]/d' -e 's/^ //' -e 's/^\.$//' >"$tmp/licence.deb"
diff -u "$tmp/licence.deb" "$tmp/licence.file" >"$tmp/diff" ||
  fail "debian/copyright's licence (-) and LICENSE (+) differ:" "$tmp/diff"
grep -q "^Copyright (c) $(sed -n '/^Files: \*$/,/^$/s/^Copyright: //p' "$src/debian/copyright")\$" "$src/LICENSE" ||
  fail "LICENSE's copyright line is not debian/copyright's \"$(sed -n '/^Files: \*$/,/^$/s/^Copyright: //p' "$src/debian/copyright")\""
ok "$(wc -l <"$tmp/licence.file") lines alike, $(grep '^Copyright' "$src/LICENSE")"

check "the RPM's program is zavelo $version and requires the terminfo library it loads"
"$tmp/rpm/usr/bin/zavelo" --version >"$tmp/version" 2>&1 || fail "zavelo --version failed:" "$tmp/version"
printf 'zavelo %s\n' "$version" >"$tmp/want"
diff -u "$tmp/want" "$tmp/version" >"$tmp/diff" || fail "zavelo --version: expected (-) and seen (+) differ" "$tmp/diff"
rpm -qp --requires "$rpm" >"$tmp/requires"
grep -qx 'libtinfo\.so\.6()(64bit)' "$tmp/requires" || fail "the RPM does not require libtinfo.so.6()(64bit):" "$tmp/requires"
ok "$(cat "$tmp/version"); requires libtinfo.so.6()(64bit)"

echo "rpm check passed"
