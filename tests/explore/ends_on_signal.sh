#!/bin/bash
# The explorer stopped by SIGTERM or SIGINT leaves nothing of what it
# started: no tmux server or its socket, no shell, no program, no print
# scheduler or helper, none of its folders; and it ends with the signal's
# status.
#   ends_on_signal.sh EXPLORE PROGRAM
set -u
explore=$1 program=$2
failures=0

# The processes under the given ones, and those.
under() {
  ps -e -o pid=,ppid= | awk -v roots="$*" '
    { parent[$1] = $2 }
    END {
      n = split(roots, r, " "); for (i = 1; i <= n; ++i) mine[r[i]] = 1
      do { more = 0; for (p in parent) if (!(p in mine) && (parent[p] in mine)) { mine[p] = 1; more = 1 } } while (more)
      for (p in mine) print p
    }'
}

# The processes whose command line or environment holds one of the words.
holding() {
  local pid text word
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$pid" = $$ ] && continue
    text=$(tr '\0' ' ' </proc/$pid/cmdline 2>/dev/null; tr '\0' ' ' </proc/$pid/environ 2>/dev/null)
    for word in "$@"; do
      case $text in *"$word"*) echo "$pid $(tr '\0' ' ' </proc/$pid/cmdline 2>/dev/null | cut -c1-100)"; break;; esac
    done
  done 2>/dev/null
}

# What the explorer started: its processes and the tmux servers that left
# it, by their name.
started() {
  under "$1" $(pgrep -f "tmux -S [^ ]*$2") | grep -vx "$1"
}

for signal in TERM INT; do
  "$explore" --seeds "$(seq -s, 1 64)" --binary "$program" >/dev/null 2>&1 &
  pid=$!
  marker="zavelo-e2e-$pid-"
  # Once both seats have the program running.
  for _ in $(seq 600); do
    programs=0
    for p in $(started "$pid" "$marker"); do
      [ "$(readlink /proc/$p/exe 2>/dev/null)" = "$(readlink -f "$program")" ] && programs=$((programs + 1))
    done
    [ "$(pgrep -fc "tmux -S [^ ]*$marker")" -ge 1 ] && [ "$programs" -ge 2 ] && break
    sleep 0.05
  done
  pids=$(started "$pid" "$marker")
  # Its schedulers' folders and its shells' folders.
  folders=$(for p in $pids; do tr '\0' ' ' </proc/$p/cmdline; echo; readlink /proc/$p/fd/*; done 2>/dev/null |
            grep -oE "(/tmp/zavelo-e2e-[0-9]+-[A-Za-z0-9]{6}|/[^ ]*/scheduler-[A-Za-z0-9]{6})" | sort -u)
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  want=$((128 + $(kill -l "$signal")))
  # A zombie is ended, waiting for init to take its status.
  sleep 0.5
  left=$(for p in $pids; do
           state=$(ps -o stat= -p "$p" 2>/dev/null)
           [ -n "$state" ] && [ "${state#Z}" = "$state" ] && echo "$p $(tr '\0' ' ' </proc/$p/cmdline | cut -c1-100)"
         done
         holding "$marker" $folders)
  sockets=$(ls "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)" /tmp 2>/dev/null | grep -c "^$marker")
  kept=$(for folder in $folders; do [ -e "$folder" ] && echo "$folder"; done)
  echo "SIG$signal: $(echo $pids | wc -w) processes and $(echo $folders | wc -w) folders before it, status $status"
  if [ "$(echo $pids | wc -w)" -lt 4 ] || [ -z "$folders" ]; then
    echo "  FAILED: the explorer had not started its seats"; failures=$((failures + 1))
  fi
  if [ "$status" != "$want" ]; then echo "  FAILED: status $status, not $want"; failures=$((failures + 1)); fi
  if [ -n "$left" ]; then echo "  FAILED: left running:"; echo "$left" | sort -u | sed 's/^/    /'; failures=$((failures + 1)); fi
  if [ "$sockets" != 0 ]; then echo "  FAILED: $sockets tmux sockets left"; failures=$((failures + 1)); fi
  if [ -n "$kept" ]; then echo "  FAILED: folders left:"; echo "$kept" | sed 's/^/    /'; failures=$((failures + 1)); fi
done
[ "$failures" = 0 ]
