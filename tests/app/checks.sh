# The checks of the app's end-to-end scripts, sourced after `game` and `tmp` are set: each check
# prints ok or FAILED and counts it in `failures`.
failures=0
check() {  # check NAME COMMAND... : the command must succeed
  local name=$1; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
fails_with() {  # fails_with STATUS PATTERN ARGS... : the game must exit STATUS printing PATTERN
  local status=$1 pattern=$2; shift 2
  "$game" "$@" >"$tmp/out" 2>&1
  local got=$?
  [ "$got" -eq "$status" ] && grep -q -- "$pattern" "$tmp/out" || { echo "  exit $got:"; sed 's/^/    /' "$tmp/out"; return 1; }
}
