#!/bin/sh
# Checks building and installing as a user does, from a copy of the source
# tree in a scratch folder:
#   - a configure in the source folder stops, and leaves the project's
#     Makefile as it is;
#   - with GoogleTest and Google Benchmark not looked for, make install
#     builds the program and installs it, and one line says the tests are
#     left out;
#   - the installed manual page names the printer device the build was
#     configured with, as the program does;
#   - make uninstall takes away exactly what make install put in place.
#
# Usage: tests/package/check_install.sh     (needs no root; JOBS=n to set the build's jobs)
set -eu

src=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${JOBS:-$(nproc)}
# A printer device that is not the default, with a hyphen, which the manual
# page's source writes as \-.
printer=/srv/print/zavelo-lp1

. "$src/tests/package/report.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' HUP INT TERM

copy=$tmp/zavelo
mkdir "$copy"
tar -C "$src" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./CMakeCache.txt \
  --exclude=./CMakeFiles -cf - . | tar -C "$copy" -xf -

# --- A configure in the source folder -------------------------------------------

check "cmake -DZAVELO_PRINTER=... in the source folder fails and leaves the Makefile as it is"
cp "$copy/Makefile" "$tmp/Makefile.before"
status=0
(cd "$copy" && cmake -DZAVELO_PRINTER=/dev/usb/lp0 .) >"$tmp/log" 2>&1 || status=$?
[ "$status" != 0 ] || fail "the configure in the source folder succeeded:" "$tmp/log"
grep -q "^ *cmake -S \. -B build" "$tmp/log" ||
  fail "the configure does not say how to configure instead:" "$tmp/log"
cmp -s "$tmp/Makefile.before" "$copy/Makefile" || fail "the configure changed the Makefile"
ok "status $status, the Makefile unchanged, and it says to configure with: $(grep -m1 '^ *cmake -S' "$tmp/log" | sed 's/^ *//')"
rm -rf "$copy/CMakeCache.txt" "$copy/CMakeFiles"

# --- make install without the test libraries -------------------------------------

stage=$tmp/stage
# Something of another program's where the install goes: it must stay.
mkdir -p "$stage/usr/local/bin"
echo other >"$stage/usr/local/bin/other-program"
(cd "$stage" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$tmp/stage.before"

check "make install, with GoogleTest and Google Benchmark not looked for, builds and installs the program"
args="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DZAVELO_PRINTER=$printer"
make -C "$copy" install JOBS="$jobs" DESTDIR="$stage" PREFIX=/usr/local CMAKE_ARGS="$args" >"$tmp/log" 2>&1 ||
  fail "make install failed:" "$tmp/log"
grep -q "GoogleTest not found: the tests are left out" "$tmp/log" ||
  fail "no line says that the tests are left out:" "$tmp/log"
[ ! -e "$copy/build/tests/unit_tests" ] || fail "the tests were built, though GoogleTest was not looked for"
(cd "$stage" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$tmp/seen"
cat "$tmp/stage.before" - <<'EOF2' | LC_ALL=C sort >"$tmp/want"
f ./usr/local/bin/zavelo
d ./usr/local/libexec
d ./usr/local/libexec/zavelo
f ./usr/local/libexec/zavelo/zavelo-print
d ./usr/local/share
d ./usr/local/share/man
d ./usr/local/share/man/man1
f ./usr/local/share/man/man1/zavelo.1
EOF2
if ! diff -u "$tmp/want" "$tmp/seen" >"$tmp/diff"; then fail "the files under DESTDIR: expected (-) and seen (+) differ" "$tmp/diff"; fi
ok "$(grep -m1 'GoogleTest not found' "$tmp/log" | sed 's/^-- //'); bin/zavelo and share/man/man1/zavelo.1 installed"

check "the installed program and manual page name the configured printer device, $printer"
page=$stage/usr/local/share/man/man1/zavelo.1
grep -qaF "$printer" "$stage/usr/local/bin/zavelo" || fail "the program does not hold $printer"
grep -q "^\.I /srv/print/zavelo\\\\-lp1\$" "$page" ||
  { sed -n '/^\.SH FILES/,$p' "$page" >"$tmp/log"; fail "the page's FILES entry is not .I /srv/print/zavelo\\-lp1:" "$tmp/log"; }
# The page as it reads: the first entry of FILES is the device.
LC_ALL=C groff -man -Tascii -rLL=80n -P-cbou "$page" 2>"$tmp/log" >"$tmp/page.txt" ||
  fail "groff failed:" "$tmp/log"
entry=$(sed -n '/^FILES/{n;p;q}' "$tmp/page.txt" | sed 's/^ *//')
[ "$entry" = "$printer" ] || { sed -n '/^FILES/,$p' "$tmp/page.txt" >"$tmp/log"; fail "FILES begins with \"$entry\":" "$tmp/log"; }
ok "the program holds it and the page's FILES entry reads: $entry"

check "make uninstall leaves only what was there before make install"
make -C "$copy" uninstall DESTDIR="$stage" >"$tmp/log" 2>&1 || fail "make uninstall failed:" "$tmp/log"
(cd "$stage" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$tmp/seen"
if ! diff -u "$tmp/stage.before" "$tmp/seen" >"$tmp/diff"; then
  fail "after make uninstall, the files under DESTDIR: before install (-) and now (+) differ" "$tmp/diff"
fi
[ ! -e "$copy/build/install_manifest.txt" ] || fail "install_manifest.txt is still there, as if something were left to remove"
ok "$(grep -c '^-- Removing' "$tmp/log") files and directories removed; usr/local/bin/other-program and the directories it needs kept"

echo "install check passed"
