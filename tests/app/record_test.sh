#!/usr/bin/env bash
# End-to-end checks of recordings: a run with --record writes an input file whose replay reaches
# the same state byte for byte, its header stands in for flags not given again, and bad headers are
# refused with the entry named.
set -u
game=$1
root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$root"
source tests/app/checks.sh
# Each run starts from an empty data folder: the save file is part of what a run depends on.
play() { rm -rf "$tmp/data"; "$game" --headless --content content --data-dir "$tmp/data" "$@"; }

# Running, a combo, a diagonal, a spell by call, a tap: every kind of entry a player's run holds.
cat >"$tmp/input.json" <<'JSON'
[ {"frame": 10, "axis": "Horizontal", "value": 1.0},
  {"frame": 40, "key": "Space", "down": true}, {"frame": 42, "key": "Space", "down": false},
  {"frame": 60, "axis": "Horizontal", "value": 0.0},
  {"frame": 61, "axis": "Vertical", "value": 0.70710677},
  {"frame": 80, "call": "Hero", "method": "UseSpellInput", "arg": 1},
  {"frame": 100, "pointer": [640, 360], "button": true}, {"frame": 102, "pointer": [640, 360], "button": false},
  {"frame": 130, "axis": "Vertical", "value": 0.0} ]
JSON
check "a recorded run" play --scene TrainingGround --frames 240 --seed 5 --input "$tmp/input.json" --record "$tmp/rec.json" --dump "$tmp/run.json"
check "the recording starts with its header" \
  grep -q '^  {"recording":{"seed":5,"clock":"[0-9-]*T[0-9:]*","scene":"TrainingGround","screen":\[[0-9]*,[0-9]*\],"frames":240}}' "$tmp/rec.json"
check "the recording holds the call with its argument" grep -q '{"frame":80,"call":"Hero","method":"UseSpellInput","arg":1}' "$tmp/rec.json"
check "its replay, from the header alone" play --input "$tmp/rec.json" --dump "$tmp/replay.json"
check "the replay's dump is the recorded run's, byte for byte" cmp "$tmp/run.json" "$tmp/replay.json"
check "a replay re-recorded" play --input "$tmp/rec.json" --record "$tmp/rec2.json" --dump "$tmp/replay2.json"
check "a recording of a replay is the same recording" cmp "$tmp/rec.json" "$tmp/rec2.json"
check "flags given again win over the header" play --input "$tmp/rec.json" --frames 30 --dump "$tmp/short.json"
check "the replay stopped at the flag's frame" grep -q '^ "frame": 30,' "$tmp/short.json"

# A run recorded in real time keeps each frame's length, and replays with it.
cat >"$tmp/realtime.json" <<'JSON'
[ {"recording": {"seed": 1, "clock": "2026-03-01T10:00:00", "scene": "TrainingGround", "frames": 90}},
  {"frame": 1, "dt": 0.02}, {"frame": 2, "dt": 0.05}, {"frame": 3, "dt": 0.3},
  {"frame": 5, "axis": "Vertical", "value": 1.0} ]
JSON
check "a real-time recording replays" play --input "$tmp/realtime.json" --dump "$tmp/realtime-dump.json"
check "with its recorded frame lengths (1/60 s past the last one)" \
  python3 -c "import json,sys; d=json.load(open('$tmp/realtime-dump.json')); sys.exit(abs(d['time'] - (0.37 + 87/60)) > 1e-6)"

printf '[{"frame": 1, "axis": "Vertical", "value": 1}, {"recording": {"seed": 2}}]' >"$tmp/late.json"
check "a header after the first entry" fails_with 1 "entry 1: a 'recording' header must be the first entry" --headless --content content --input "$tmp/late.json" --frames 1
printf '[{"recording": {"seed": -4}}]' >"$tmp/seed.json"
check "a bad seed in the header" fails_with 1 "entry 0: 'seed' must be a whole number" --headless --content content --input "$tmp/seed.json" --frames 1
printf '[{"frame": 1, "dt": 5}]' >"$tmp/dt.json"
check "a frame length past a second" fails_with 1 "entry 0: 'dt' must be a frame length" --headless --content content --input "$tmp/dt.json" --frames 1
check "a recording that cannot be written" fails_with 1 "cannot write the recording" --headless --content content --frames 1 --record "$tmp/none/rec.json"

echo "$failures failed"
[ "$failures" -eq 0 ]
