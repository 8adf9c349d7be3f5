#!/bin/sh
# Checks building and installing as a user does, from a copy of the source
# tree in a scratch folder:
#   - a configure in the source folder stops, leaves the project's Makefile
#     as it is, and says what it left;
#   - with libcups, GoogleTest and Google Benchmark hidden from CMake, make
#     run builds the program with one line for each thing left out, and it
#     runs; Ctrl+P there reports the printer as unavailable;
#   - a configure that left no Makefile behind is run again by make build;
#   - make install installs the program and its manual page, which says
#     what that build does with printer echo, and make uninstall takes away
#     exactly what make install put in place;
#   - built for a printer device, the installed program and manual page name
#     the device.
#
# Usage: tests/package/check_install.sh     (needs no root; JOBS=n to set the build's jobs)
set -eu

src=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${JOBS:-$(nproc)}
# A printer device that is not the default, with a hyphen, which the manual
# page's source writes as \-.
printer=/srv/print/zavelo-lp1

. "$src/tests/package/report.sh"
. "$src/tests/package/pty_session.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' HUP INT TERM

copy=$tmp/zavelo
mkdir "$copy"
tar -C "$src" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./CMakeCache.txt \
  --exclude=./CMakeFiles -cf - . | tar -C "$copy" -xf -

# --- A configure in the source folder -------------------------------------------

check "cmake -DZAVELO_PRINTER=... in the source folder fails, leaves the Makefile as it is and says what it left"
cp "$copy/Makefile" "$tmp/Makefile.before"
status=0
(cd "$copy" && cmake -DZAVELO_PRINTER=/dev/usb/lp0 .) >"$tmp/log" 2>&1 || status=$?
[ "$status" != 0 ] || fail "the configure in the source folder succeeded:" "$tmp/log"
grep -q "^ *cmake -S \. -B build" "$tmp/log" ||
  fail "the configure does not say how to configure instead:" "$tmp/log"
cmp -s "$tmp/Makefile.before" "$copy/Makefile" || fail "the configure changed the Makefile"
left=$(cd "$copy" && ls -d CMakeCache.txt CMakeFiles 2>/dev/null | tr '\n' ' ' | sed 's/ $//')
for name in $left; do
  tr '\n' ' ' <"$tmp/log" | grep -q "$name" || fail "the configure left $name without saying so:" "$tmp/log"
done
ok "status $status, the Makefile unchanged; it says to configure with: $(grep -m1 '^ *cmake -S' "$tmp/log" | sed 's/^ *//'), and names what it left: ${left:-nothing}"
rm -rf "$copy/CMakeCache.txt" "$copy/CMakeFiles"

# --- make run without libcups and the test libraries --------------------------------

hidden="-DCMAKE_DISABLE_FIND_PACKAGE_Cups=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"
check "make run, with libcups, GoogleTest and Google Benchmark hidden from CMake, builds the program and it runs"
# The first build takes a while on a small machine: up to 10 minutes for the menu.
pty_start "$tmp" "make -C '$copy' run JOBS=$jobs CMAKE_ARGS='$hidden'"
PTY_WAIT_SECONDS=600 pty_wait "Your Selection > ?" || exit 1
pty_type 'QUIT\r'
pty_wait "Thank you" || exit 1
pty_type '\r'
pty_end || exit 1
[ "$pty_status" = 0 ] || fail "make run ended with status $pty_status" "$tmp/screen"
for line in "libcups not found: the print helper is left out" "GoogleTest not found: the tests are left out"; do
  grep -q -- "$line" "$tmp/screen" || fail "no line of the configure says \"$line\":" "$tmp/screen"
done
[ ! -e "$copy/build/stage/libexec/zavelo/zavelo-print" ] || fail "the print helper was built, though libcups was hidden"
[ ! -e "$copy/build/tests/unit_tests" ] || fail "the tests were built, though GoogleTest was hidden"
ok "the menu, QUIT, the closing screen, ENTER: status 0, the terminal as found; $(grep -c -- ' not found: ' "$tmp/screen") lines say what is left out"

check "Ctrl+P in that build: the printer is unavailable, reported as any failed printing, status 1"
pty_start "$tmp" "'$copy/build/zavelo' 2>'$tmp/err'"
pty_wait "Your Selection > ?" || exit 1
pty_type '\020'
pty_type '6\r'
pty_wait "Hit any key to return to system" || exit 1
pty_end x || exit 1
[ "$pty_status" = 1 ] || fail "the program ended with status $pty_status" "$tmp/screen"
printf 'Device unavailable in ZAVELO at 0002:0026\n' >"$tmp/want"
diff -u "$tmp/want" "$tmp/err" >"$tmp/diff" || fail "standard error: expected (-) and seen (+) differ" "$tmp/diff"
grep -q "Device unavailable in ZAVELO at 0002:0026" "$tmp/screen" || fail "the screen does not show the error report" "$tmp/screen"
ok "$(cat "$tmp/err"), on the screen and standard error"

check "with its Makefile gone, as a configure that failed or was stopped leaves it, make build configures again"
rm "$copy/build/Makefile"
make -C "$copy" build JOBS="$jobs" >"$tmp/log" 2>&1 || fail "make build failed:" "$tmp/log"
[ -f "$copy/build/Makefile" ] || fail "make build did not configure again:" "$tmp/log"
grep -q "^-- Generating done" "$tmp/log" || fail "make build did not configure again:" "$tmp/log"
ok "configured and built again"

# --- make install and make uninstall ---------------------------------------------

stage=$tmp/stage
# Something of another program's where the install goes: it must stay.
mkdir -p "$stage/usr/local/bin"
echo other >"$stage/usr/local/bin/other-program"
(cd "$stage" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$tmp/stage.before"

# installed <expected find lines>: the files under DESTDIR are those before and these.
installed() {
  (cd "$stage" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$tmp/seen"
  printf '%s\n' "$1" | cat "$tmp/stage.before" - | LC_ALL=C sort >"$tmp/want"
  if ! diff -u "$tmp/want" "$tmp/seen" >"$tmp/diff"; then fail "the files under DESTDIR: expected (-) and seen (+) differ" "$tmp/diff"; fi
}
uninstalled() {
  make -C "$copy" uninstall DESTDIR="$stage" >"$tmp/log" 2>&1 || fail "make uninstall failed:" "$tmp/log"
  (cd "$stage" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$tmp/seen"
  if ! diff -u "$tmp/stage.before" "$tmp/seen" >"$tmp/diff"; then
    fail "after make uninstall, the files under DESTDIR: before install (-) and now (+) differ" "$tmp/diff"
  fi
  [ ! -e "$copy/build/install_manifest.txt" ] || fail "install_manifest.txt is still there, as if something were left to remove"
}
page=$stage/usr/local/share/man/man1/zavelo.1
# The page as it reads at 80 columns.
read_page() {
  LC_ALL=C groff -man -Tascii -rLL=80n -P-cbou "$page" 2>"$tmp/log" >"$tmp/page.txt" || fail "groff failed:" "$tmp/log"
}

check "make install, in that build: the program and its manual page, which says the build has no print helper"
make -C "$copy" install JOBS="$jobs" DESTDIR="$stage" PREFIX=/usr/local >"$tmp/log" 2>&1 ||
  fail "make install failed:" "$tmp/log"
installed "f ./usr/local/bin/zavelo
d ./usr/local/share
d ./usr/local/share/man
d ./usr/local/share/man/man1
f ./usr/local/share/man/man1/zavelo.1"
read_page
tr -s ' \n' '  ' <"$tmp/page.txt" | grep -q "This build was made without libcups and has no print helper" ||
  { sed -n '/^PRINTING/,/^EXIT/p' "$tmp/page.txt" >"$tmp/log"; fail "the page's PRINTING does not say the build has no print helper:" "$tmp/log"; }
sed -n '/^FILES/,/^EXAMPLES/p' "$tmp/page.txt" >"$tmp/files"
! grep -q "zavelo-print" "$tmp/files" || fail "the page's FILES names the print helper, which this build has not:" "$tmp/files"
ok "bin/zavelo and share/man/man1/zavelo.1; the page says the build has no print helper, and FILES names none"

check "make uninstall leaves only what was there before make install"
uninstalled
ok "$(grep -c '^-- Removing' "$tmp/log") files and directories removed; usr/local/bin/other-program and the directories it needs kept"

# --- Built for a printer device ----------------------------------------------------

check "built for the printer device $printer, the installed program and manual page name it"
make -C "$copy" install JOBS="$jobs" DESTDIR="$stage" PREFIX=/usr/local CMAKE_ARGS="-DZAVELO_PRINTER=$printer" \
  >"$tmp/log" 2>&1 || fail "make install failed:" "$tmp/log"
installed "f ./usr/local/bin/zavelo
d ./usr/local/share
d ./usr/local/share/man
d ./usr/local/share/man/man1
f ./usr/local/share/man/man1/zavelo.1"
grep -qaF "$printer" "$stage/usr/local/bin/zavelo" || fail "the program does not hold $printer"
grep -q "^\.I /srv/print/zavelo\\\\-lp1\$" "$page" ||
  { sed -n '/^\.SH FILES/,$p' "$page" >"$tmp/log"; fail "the page's FILES entry is not .I /srv/print/zavelo\\-lp1:" "$tmp/log"; }
# The page as it reads: the first entry of FILES is the device.
read_page
entry=$(sed -n '/^FILES/{n;p;q}' "$tmp/page.txt" | sed 's/^ *//')
[ "$entry" = "$printer" ] || { sed -n '/^FILES/,$p' "$tmp/page.txt" >"$tmp/log"; fail "FILES begins with \"$entry\":" "$tmp/log"; }
uninstalled
ok "the program holds it, the page's FILES entry reads: $entry; make uninstall leaves what was there before"

echo "install check passed"
