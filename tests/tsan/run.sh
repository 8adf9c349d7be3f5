#!/bin/sh
# The unit tests, the end-to-end and printing tests and the explorer's
# regression cases, all against the programs of the ThreadSanitizer build.
# The runtime writes each report to a file of its own in
# TSAN_BUILD/tsan-reports (the program owns its terminal, where a report
# would be drawn over or lost); any file there at the end fails the run and
# is printed. The end-to-end and printing tests are that build's own, so that
# their threads are checked too; the explorer is the main build's.
#
# Usage: tests/tsan/run.sh BUILD TSAN_BUILD      (make tsan runs it)
set -u

src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
tsan=$(cd "$2" && pwd)
reports=$tsan/tsan-reports

rm -rf "$reports"
mkdir -p "$reports"
# Every report, not only the first: the run goes on, and the program's
# status then says a report was made.
TSAN_OPTIONS="log_path=$reports/report halt_on_error=0 exitcode=66 second_deadlock_stack=1"
export TSAN_OPTIONS

status=0
step() {
  echo "== $*"
  "$@" || { echo "FAILED: $*"; status=1; }
}
step "$tsan/tests/unit_tests" --gtest_brief=1
step env ZAVELO_SANITIZED=1 "$tsan/tests/e2e_tests" --gtest_brief=1
step env ZAVELO_SANITIZED=1 "$tsan/tests/print/print_tests" --gtest_brief=1
# Once each: the runtime sees a race whether or not it goes wrong in that
# round. What fails is not shrunk here; the main build's run does that.
step env ZAVELO_BUILD_DIR="$tsan" "$build/tests/explore/explore" \
  --cases "$src/tests/explore/regressions.txt" --rounds 1 --shrink-at-most 0

found=0
for report in "$reports"/report.*; do
  [ -e "$report" ] || continue
  found=$((found + 1))
  echo "== ThreadSanitizer: $report"
  cat "$report"
done
if [ "$found" -gt 0 ]; then
  echo "ThreadSanitizer: $found report files in $reports"
  status=1
fi
exit $status
