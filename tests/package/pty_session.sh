# A program on a pseudo-terminal of 80x25 of its own, typed at as a person
# types at it: script(1) runs it, the keys go in through a pipe once the
# screen shows what they answer, and what reached the terminal is read back
# from script's typescript. Sourced; needs only script (bsdutils), the shell
# and coreutils.
#
#   pty_start <dir> <command>  starts the shell command on the terminal; the
#                              terminal's settings (stty -g) before and after
#                              it go to <dir>/stty.before and stty.after
#   pty_wait <text> [n]        waits until the terminal has shown <text> n
#                              times (1 unless given); fails after 30 s, or
#                              PTY_WAIT_SECONDS
#   pty_type <format> [args]   types what printf makes of them
#   pty_end [key]              waits for the command to end (30 s at most),
#                              typing the key again and again meanwhile when
#                              one is given (the program empties what was
#                              typed ahead before it waits for "any key"):
#                              its status in $pty_status; fails when the
#                              terminal's settings are not as they were
#
# What reached the terminal is in <dir>/screen. A failure says so on
# standard error and returns 1.

pty_fail() {
  printf 'FAIL: %s\n' "$1" >&2
  if [ -s "$pty_dir/screen" ]; then
    printf '  | the terminal showed (escape sequences as ^[):\n' >&2
    sed -e 's/\x1b/^[/g' -e 's/\r$//' -e 's/^/  | /' "$pty_dir/screen" | tail -n 30 >&2
  fi
  return 1
}

pty_start() {
  pty_dir=$1
  rm -f "$pty_dir/keys" "$pty_dir/screen" "$pty_dir/status" "$pty_dir/stty.before" "$pty_dir/stty.after"
  mkfifo "$pty_dir/keys"
  script -q -e -f -c "stty rows 25 cols 80; stty -g >'$pty_dir/stty.before'; $2; echo \$? >'$pty_dir/status'; stty -g >'$pty_dir/stty.after'" \
    "$pty_dir/screen" <"$pty_dir/keys" >/dev/null 2>&1 &
  pty_pid=$!
  # Held open until the end, so that the terminal never reads an end of input.
  exec 7>"$pty_dir/keys"
}

# Occurrences of a text in what the terminal showed.
pty_count() {
  grep -o -F -- "$1" "$pty_dir/screen" 2>/dev/null | wc -l
}

pty_wait() {
  seconds=${PTY_WAIT_SECONDS:-30}
  tries=$((seconds * 10))
  while [ "$(pty_count "$1")" -lt "${2:-1}" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { pty_fail "the terminal did not show \"$1\" (${2:-1} times) within $seconds s"; return 1; }
    if [ -s "$pty_dir/status" ]; then pty_fail "the command ended (status $(cat "$pty_dir/status")) before the terminal showed \"$1\""; return 1; fi
    sleep 0.1
  done
}

pty_type() {
  # shellcheck disable=SC2059
  printf "$@" >&7
}

pty_end() {
  tries=300
  while [ ! -s "$pty_dir/stty.after" ]; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      kill "$pty_pid" 2>/dev/null || true
      exec 7>&-
      pty_fail "the command did not end within 30 s"
      return 1
    fi
    if [ $# -gt 0 ] && [ $((tries % 2)) = 0 ]; then pty_type "$1"; fi
    sleep 0.1
  done
  exec 7>&-
  wait "$pty_pid" || true
  pty_status=$(cat "$pty_dir/status")
  if ! cmp -s "$pty_dir/stty.before" "$pty_dir/stty.after"; then
    pty_fail "the terminal's settings were not given back as found: stty -g before $(cat "$pty_dir/stty.before"), after $(cat "$pty_dir/stty.after")"
    return 1
  fi
}
