#!/usr/bin/env bash
# End-to-end checks of the headless runner: dumps, determinism, input files and clear failures.
set -u
game=$1
root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$root"
source tests/app/checks.sh
# The game writes its save file on start-up: keep it out of the user's folder.
export HALVEX_DATA_DIR="$tmp/data"

cat >"$tmp/input.json" <<'JSON'
[ {"frame": 10, "call": "Walker", "method": "TurnAround"},
  {"frame": 12, "key": "Space", "down": true}, {"frame": 14, "key": "Space", "down": false},
  {"frame": 15, "axis": "Horizontal", "value": 1.0},
  {"frame": 20, "pointer": [640, 360], "button": true} ]
JSON
# Every run starts from an empty data folder, so that equal inputs give equal dumps.
run() { rm -rf "$HALVEX_DATA_DIR"; "$game" --headless --content content --scene Demo --frames 120 --seed 7 --clock 2026-03-01T10:00:00 --input "$tmp/input.json" "$@"; }

check "demo dump is written" run --dump "$tmp/a.json"
check "dump has the frame, scene and fields" grep -q '"frame": 120' "$tmp/a.json"
check "dump names the scene" grep -q '"scene": "Demo"' "$tmp/a.json"
check "dump shows registered fields" grep -q '"degreesPerSecond": 45.0' "$tmp/a.json"
check "input call reached the behaviour" grep -q 'Walker turned at frame 10' "$tmp/a.json"
check "same inputs give identical dumps" bash -c "$(declare -f run); game='$game'; tmp='$tmp'; run --dump '$tmp/b.json' && cmp -s '$tmp/a.json' '$tmp/b.json'"
check "dump-every writes an array" bash -c "'$game' --headless --content content --scene Demo --frames 60 --dump-every 30 --dump '$tmp/c.json' && head -c 1 '$tmp/c.json' | grep -q '\['"
check "unknown flag" fails_with 2 "unknown flag '--bogus'" --headless --bogus
check "bad frame count" fails_with 2 "--frames needs a whole number" --headless --frames ten
check "screenshot needs the window" fails_with 2 "--screenshot needs the window" --headless --screenshot "$tmp/x.png" --frames 1
check "capture needs the window" fails_with 2 "--capture needs the window" --headless --capture "$tmp/frames" --frames 1
check "bad clock" fails_with 2 "--clock needs a local time" --headless --clock yesterday --frames 1
check "unknown scene" fails_with 1 "unknown scene 'Nowhere'" --headless --content content --scene Nowhere --frames 1
check "missing content" fails_with 1 "does not exist" --headless --content "$tmp/none" --frames 1
check "broken scene names file, object and field" fails_with 1 "Broken.json: object 'Walker', component Mover, field 'speed': expected a number" --headless --content tests/fixtures/broken --scene Broken --frames 5
echo '[{"frame": 1, "jump": true}]' >"$tmp/bad.json"
check "bad input file" fails_with 1 "entry 0: expected one of axis, key, pointer, click, call" --headless --content content --input "$tmp/bad.json" --frames 1

# Dumps show what each animator plays, its parameters and every object's local scale.
echo '[{"frame": 5, "axis": "Vertical", "value": 1.0}]' >"$tmp/run.json"
animator() {  # animator DUMP : "state parameters localScale" of the hero's animator
  python3 -c 'import json, sys
o = next(o for o in json.load(open(sys.argv[1]))["objects"] if o["path"] == "Hero")
a = next(c for c in o["components"] if c["type"] == "Animator")
print(a["state"], json.dumps(a["parameters"], sort_keys=True), o["localScale"])' "$1"
}
"$game" --headless --content content --scene TrainingGround --frames 40 --dump "$tmp/idle.json" >/dev/null
"$game" --headless --content content --scene TrainingGround --frames 40 --input "$tmp/run.json" --dump "$tmp/run-dump.json" >/dev/null
check "an idle hero's animator is dumped" test "$(animator "$tmp/idle.json")" = 'Idle {"AttackState": 0, "State": 0} [1.0, 1.0, 1.0]'
check "a running hero's animator is dumped" test "$(animator "$tmp/run-dump.json")" = 'Run {"AttackState": 0, "State": 1} [1.0, 1.0, 1.0]'

# FFmpeg comes in a plugin on the first clip: the executable itself does not map it at start.
check "the executable does not link the video libraries" bash -c "! ldd '$game' | grep -q libavcodec"

echo "$failures failed"
[ "$failures" -eq 0 ]
