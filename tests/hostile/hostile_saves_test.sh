#!/usr/bin/env bash
# Runs the generated corpus of hostile saves (make_saves.py) against `halvex-save dump` and the
# game's start-up, each under a time and a memory limit: every file is either read or refused
# with a message, never a crash, a hang or a memory blow-up, and the game always starts.
set -u
game=$1
tool=$2
root=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The game's own defaults as the base every hostile file is made from.
"$game" --headless --content "$root/content" --data-dir "$tmp/base" --frames 2 >/dev/null || fail "base save"
python3 "$root/tests/hostile/make_saves.py" "$tool" "$tmp/base/halvex.QK" "$tmp/corpus" || fail "corpus"

limited() {  # limited SECONDS MEGABYTES COMMAND... : runs COMMAND within the limits
  local seconds=$1 mb=$2; shift 2
  (ulimit -v $((mb * 1024)); exec timeout "$seconds" "$@")
}

for file in "$tmp"/corpus/*.QK; do
  name=$(basename "$file")
  limited 10 1024 "$tool" dump "$file" >"$tmp/out.json" 2>"$tmp/err"
  status=$?
  if [ $status -eq 0 ]; then
    python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$tmp/out.json" || fail "$name: halvex-save dump printed no JSON"
  elif [ $status -ne 1 ] || ! grep -q '^halvex-save: ' "$tmp/err"; then
    fail "$name: halvex-save dump exited $status: $(head -c 300 "$tmp/err")"
  fi

  rm -rf "$tmp/data" && mkdir "$tmp/data" && cp "$file" "$tmp/data/halvex.QK"
  limited 60 4096 "$game" --headless --content "$root/content" --data-dir "$tmp/data" --frames 5 \
    --dump "$tmp/dump.json" >/dev/null 2>"$tmp/err"
  status=$?
  if [ $status -ne 0 ]; then
    fail "$name: the game exited $status: $(head -c 300 "$tmp/err")"
    continue
  fi
  outcome=$(python3 - "$tmp/dump.json" <<'PY'
import json, sys
screen = "\n".join(json.load(open(sys.argv[1]))["screenLog"])
for line, what in (("Data loaded from", "loaded"), ("Cannot load data from file", "refused"),
                   ("Cannot read the save file", "unreadable")):
    if line in screen:
        print(what)
        break
else:
    print("no outcome")
PY
)
  case "$name:$outcome" in
    valid.QK:loaded | nan-and-infinity.QK:loaded | huge-numbers.QK:loaded | invalid-utf8.QK:loaded | \
    control-chars.QK:loaded | trailer-small.QK:loaded | shared-chapter.QK:loaded | *:refused) echo "ok: $name ($outcome)" ;;
    bitflip-*:loaded) echo "ok: $name (loaded: the flips hit values)" ;;
    *) fail "$name: start-up outcome '$outcome'" ;;
  esac
done

echo "$failures failed"
[ "$failures" -eq 0 ]
