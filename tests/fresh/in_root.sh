#!/bin/sh
# Run inside a fresh root, in a clone of the commit under test, as a new
# user would: the README's two commands. First `make run` on a
# pseudo-terminal of its own (the menu, QUIT, ENTER; status 0, the
# terminal's settings as found), then `make test`. Around them, what must be
# as before: the user's shell history (one line of the user's own is put
# there first), /tmp, and the enabled services. The figures go to
# standard output as "figure: <name> <value>".
# usage: in_root.sh LABEL   (run in the clone's folder)
set -eu
label=$1
here=$(pwd)
work=$(mktemp -d "$HOME/.fresh-check.XXXXXX")
fail() { echo "FAIL ($label): $1" >&2; exit 1; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

echo "my own line, kept" >>"$HOME/.bash_history"
history_before=$(md5sum <"$HOME/.bash_history")
# The check's own folder is in $HOME, not /tmp.
tmp_before=$(ls -A /tmp)
# The links that enable a service: systemd's, and the init scripts' start
# links; a root without an init gets systemd with the install, and its own
# units with it.
enabled() {
  find /etc/systemd/system /etc/rc[0-6].d -type l \( -path '/etc/systemd/*' -o -name 'S*' \) 2>/dev/null |
    while read -r link; do
      unit=$(basename "$link")
      dpkg -L systemd 2>/dev/null | grep -q -e "/$unit\$" -e "/$(echo "$unit" | sed 's/@[^.]*\./@./')\$" || echo "$link"
    done | sort
}
links_before=$(enabled)
packages_before=$(dpkg-query -W -f '${db:Status-Abbrev}\n' | grep -c '^ii')
kib_before=$(dpkg-query -W -f '${db:Status-Abbrev} ${Installed-Size}\n' | awk '/^ii/ { s += $2 } END { print s + 0 }')

. "$here/tests/package/pty_session.sh"
start=$(now)
PTY_WAIT_SECONDS=600 pty_start "$work" "make run"
PTY_WAIT_SECONDS=600 pty_wait "Your Selection >" || fail "make run showed no menu"
echo "figure: $label make-run-to-menu-seconds $(elapsed "$start")"
pty_type 'QUIT\r'
pty_end '\r' || fail "make run did not end as it should"
[ "$pty_status" = 0 ] || fail "make run ended with status $pty_status"
if grep -q 'Entering directory' "$work/screen"; then fail "make run printed make's directory lines"; fi
echo "figure: $label make-run status=0 terminal-as-found"

start=$(now)
status=0
make test >"$work/make-test.log" 2>&1 || status=$?
echo "figure: $label make-test-seconds $(elapsed "$start")"
tail -n 40 "$work/make-test.log"
cp "$work/make-test.log" "$HOME/make-test-$label.log"
[ "$status" = 0 ] || fail "make test failed (status $status); its output is in $HOME/make-test-$label.log"

packages_after=$(dpkg-query -W -f '${db:Status-Abbrev}\n' | grep -c '^ii')
kib_after=$(dpkg-query -W -f '${db:Status-Abbrev} ${Installed-Size}\n' | awk '/^ii/ { s += $2 } END { print s + 0 }')
echo "figure: $label packages-installed $((packages_after - packages_before)) ($(( (kib_after - kib_before) / 1024 )) MiB installed)"
[ "$(md5sum <"$HOME/.bash_history")" = "$history_before" ] || fail "make test changed ~/.bash_history"
rm -rf "$work"
if [ "$(ls -A /tmp)" != "$tmp_before" ]; then
  fail "make test left in /tmp: $(ls -A /tmp | grep -vxF "$tmp_before" | tr '\n' ' ')"
fi
links_after=$(enabled)
[ "$links_after" = "$links_before" ] || fail "the install enabled services: $(echo "$links_after" | grep -vxF "$links_before" | tr '\n' ' ')"
echo "figure: $label ~/.bash_history unchanged, /tmp as before ($(echo "$tmp_before" | grep -c . || true) entries), no service enabled"
