#!/bin/sh
# The emulator's own command: runs the program on the emulator's terminal as
# a shell would, and notes what the tests read back: $TERM, the terminal's
# settings before and after, the exit status, standard error, and every byte
# the program reads from standard input and writes to the terminal (through
# whichever descriptor: strace -y names the file behind each), from
# strace, which only watches: nothing stands between the program and the
# terminal.
# usage: run_traced.sh DIR PROGRAM
dir=$1
shift
echo $$ >"$dir/group"
printf '%s\n' "$TERM" >"$dir/term"
stty -g >"$dir/stty.before"
strace -f -qq -y -e trace=read,write,writev -e read=0 -e write=all -o "$dir/io.trace" "$@" 2>"$dir/stderr"
status=$?
stty -g >"$dir/stty.after"
echo $status >"$dir/status.new" && mv "$dir/status.new" "$dir/status"
