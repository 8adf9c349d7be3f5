#!/bin/sh
# Runs a program as a pane's command the way a shell would, without reading
# any input itself: notes the terminal's settings before and after and the
# exit status, keeps standard error in a file, then shows a prompt and stays,
# so that the pane keeps showing what the program left on it.
# usage: in_pane.sh DIR PROGRAM
dir=$1
shift
stty -g >"$dir/stty.before"
"$@" 2>"$dir/stderr"
status=$?
stty -g >"$dir/stty.after"
echo $status >"$dir/status.new" && mv "$dir/status.new" "$dir/status"
printf 'PROMPT$ '
exec sleep 86400
