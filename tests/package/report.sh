# What the install and package checks say as they go: a check begun, a
# check passed, and a failure (with a file's lines shown when given), which
# ends the check. Sourced by both.
check() { printf 'check: %s\n' "$*"; }
ok() { printf '  ok: %s\n' "$*"; }
fail() {
  printf 'FAIL: %s\n' "$1" >&2
  if [ $# -gt 1 ] && [ -s "$2" ]; then sed 's/^/  | /' "$2" >&2; fi
  exit 1
}
