#!/bin/sh
# Checks the RPMs that make rpm built:
#   - rpmlint, as Fedora configures it (packaging/rpmlint.toml), reports no
#     error and no warning on the build recipe and on the source and binary RPMs;
#   - the binary RPM holds the files of the Debian package that make package
#     built (the program, the print helper, the manual page and the licence),
#     and the same licence text;
#   - its program is the changelog's version.
#
# Usage: tests/package/check_rpm.sh <build folder>    (after make package and make rpm)
set -eu

if [ $# -ne 1 ] || [ ! -f "$1/zavelo.spec" ]; then
  echo "usage: $0 <build folder that make rpm and make package built in>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)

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

check "rpmlint finds no error and no warning in the build recipe and the RPMs"
status=0
rpmlint -c "$src/packaging/rpmlint.toml" "$build/zavelo.spec" "$srpm" "$rpm" >"$tmp/rpmlint" 2>&1 || status=$?
summary=$(grep -E '[0-9]+ errors, [0-9]+ warnings' "$tmp/rpmlint" || true)
echo "$summary" | grep -q ' 0 errors, 0 warnings' || fail "rpmlint reports (status $status):" "$tmp/rpmlint"
[ "$status" = 0 ] || fail "rpmlint ended with status $status:" "$tmp/rpmlint"
ok "$(echo "$summary" | sed 's/^ *//')"

# The files of each package, one path a line, the licence named "licence";
# what only one kind of package has besides (Debian's changelog, rpm's
# build-id links) left out.
check "the RPM holds the Debian package's files: the program, the print helper, the manual page, the licence"
dpkg-deb -c "$deb" | awk '/^-/ { sub(/^\./, "", $6); print $6 }' |
  sed -e 's|^/usr/share/doc/zavelo/copyright$|licence|' -e '\|^/usr/share/doc/zavelo/changelog|d' |
  LC_ALL=C sort >"$tmp/deb.files"
rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm" | awk '/^-/ { print $2 }' |
  sed -e 's|^/usr/share/licenses/[^/]*/copyright$|licence|' |
  LC_ALL=C sort >"$tmp/rpm.files"
if ! diff -u "$tmp/deb.files" "$tmp/rpm.files" >"$tmp/diff"; then
  fail "the Debian package's files (-) and the RPM's (+) differ:" "$tmp/diff"
fi
mkdir "$tmp/deb" "$tmp/rpm"
dpkg-deb -x "$deb" "$tmp/deb"
(cd "$tmp/rpm" && rpm2cpio "$rpm" | cpio -idm --quiet)
cmp -s "$tmp/deb/usr/share/doc/zavelo/copyright" "$tmp/rpm"/usr/share/licenses/*/copyright ||
  fail "the RPM's licence is not the Debian package's copyright file"
ok "$(tr '\n' ' ' <"$tmp/rpm.files" | sed 's/ $//')"

check "the RPM's program is zavelo $version"
"$tmp/rpm/usr/bin/zavelo" --version >"$tmp/version" 2>&1 || fail "zavelo --version failed:" "$tmp/version"
printf 'zavelo %s\n' "$version" >"$tmp/want"
diff -u "$tmp/want" "$tmp/version" >"$tmp/diff" || fail "zavelo --version: expected (-) and seen (+) differ" "$tmp/diff"
ok "$(cat "$tmp/version")"

echo "rpm check passed"
