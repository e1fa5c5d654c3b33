#!/usr/bin/env bash
# End-to-end checks of the window: the fall-back to headless without a display, and under Xvfb
# (with Mesa) screenshots with something drawn, the overlay and its frame-time log, and the same
# dump as a headless run of the same input file. Exits 77 (skipped) when Xvfb is missing.
set -u
game=$1
probe=$2
root=$3
tmp=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
cd "$root"
source tests/app/checks.sh
prints() {  # prints STATUS PATTERN COMMAND... : the command exits STATUS and prints PATTERN
  local status=$1 pattern=$2; shift 2
  "$@" >"$tmp/out" 2>&1
  local got=$?
  [ "$got" -eq "$status" ] && grep -q -- "$pattern" "$tmp/out" || { echo "  exit $got:"; sed 's/^/    /' "$tmp/out" | tail -20; return 1; }
}
fresh() { rm -rf "$tmp/data"; mkdir -p "$tmp/data"; }

nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$game" --content content --data-dir "$tmp/data" "$@"; }
fresh
check "without a display the game runs headless" prints 0 "running headless" nodisplay --scene Demo --frames 5
# A screenshot is still drawn off screen, or the run says why it cannot be.
offscreen() { nodisplay --scene Demo --frames 5 --screenshot "$tmp/offscreen.png" >"$tmp/out" 2>&1 && "$probe" "$tmp/offscreen.png" >/dev/null ||
              { [ $? -eq 1 ] && grep -q "cannot open a window" "$tmp/out"; }; }
check "without a display a screenshot is drawn off screen or refused" offscreen

if ! command -v Xvfb >/dev/null; then
  echo "$failures failed; the window checks are skipped: Xvfb is not installed"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi
# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
if [ ! -s "$tmp/display" ]; then
  echo "FAILED: Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1
fi
export DISPLAY=":$(cat "$tmp/display")"
# Sound goes through the mixer into a file instead of a sound card.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw"

# Settings, a call, Space, a drag on the HUD's joystick (centre 150, 150) and a click on its button.
cat >"$tmp/input.json" <<'JSON'
[ {"frame": 2, "call": "Settings", "method": "SetQuality", "arg": 1},
  {"frame": 10, "call": "Walker", "method": "TurnAround"},
  {"frame": 12, "key": "Space", "down": true}, {"frame": 14, "key": "Space", "down": false},
  {"frame": 15, "pointer": [150, 150], "button": true},
  {"frame": 16, "pointer": [230, 170]},
  {"frame": 40, "pointer": [230, 170], "button": false},
  {"frame": 45, "click": "HUD/TurnButton"} ]
JSON
run() { "$game" --content content --data-dir "$tmp/data" --scene Demo --frames 60 --seed 3 --clock 2026-03-01T10:00:00 --input "$tmp/input.json" "$@"; }
hero_x() { grep -A6 '"path": "Hero"' "$1" | sed -n 7p | tr -d ' ,'; }  # x of the position

fresh
check "headless run" run --headless --dump "$tmp/headless.json"
fresh
check "windowed run with a screenshot" run --dump "$tmp/window.json" --screenshot "$tmp/demo.png"
check "the same input gives the same dump in a window as headless" cmp "$tmp/headless.json" "$tmp/window.json"
check "the scripted click on the HUD button reached the walker" grep -q "Walker turned at frame 45" "$tmp/window.json"
check "the scripted joystick drag moved the hero" awk -v x="$(hero_x "$tmp/window.json")" 'BEGIN { exit !(x > -3.5) }'
check "the music and the hit sound were heard" \
  bash -c "od -An -v -t d2 '$tmp/sound.raw' | awk '{ for (i = 1; i <= NF; ++i) if (\$i > 3000 || \$i < -3000) loud++ } END { exit !(loud > 1000) }'"
read -r size colours changed <<<"$("$probe" "$tmp/demo.png")"
check "the screenshot is a 1280x720 PNG" test "$size" = 1280x720
check "the screenshot shows a scene ($colours colours, $changed off the background)" \
  awk -v c="$colours" -v f="$changed" 'BEGIN { exit !(c > 200 && f > 0.3) }'

# Every frame of a captured run, numbered by frame, each a picture of the scene.
captured() {
  fresh
  "$game" --content content --data-dir "$tmp/data" --scene Demo --frames 6 --window 320x180 --capture "$tmp/frames" &&
    test "$(ls "$tmp/frames")" = "$(printf 'frame-%06d.png\n' 1 2 3 4 5 6)"
}
check "a captured run writes each frame" captured
read -r size colours _ <<<"$("$probe" "$tmp/frames/frame-000006.png")"
check "a captured frame is the window's picture ($size, $colours colours)" test "$size" = 320x180 -a "$colours" -gt 50

# Two runs alike but for F1: the frames are the same, so any difference is the overlay.
echo '[]' >"$tmp/plain.json"
echo '[{"frame": 2, "key": "F1", "down": true}, {"frame": 3, "key": "F1", "down": false}]' >"$tmp/overlay.json"
shoot() { fresh; "$game" --content content --data-dir "$tmp/data" --scene Demo --frames 80 --input "$tmp/$1.json" --screenshot "$tmp/$1.png" --log "$tmp/$1.log"; }
check "a plain run" shoot plain
check "a run with the overlay opened by F1" shoot overlay
check "the overlay is drawn" bash -c "! cmp -s '$tmp/plain.png' '$tmp/overlay.png'"
check "the log names the OpenGL in use" grep -q "^window: 1280x720 pixels (x11), " "$tmp/overlay.log"
check "the log splits the frame time" grep -q "frames/s, simulation .* ms, drawing .* ms per frame" "$tmp/overlay.log"

# Two runs alike but for the bloom: the demo's glowing beacon gets a halo, which only adds light,
# and only around what glows.
echo '[{"frame": 2, "call": "Settings", "method": "SetBloom", "arg": false}]' >"$tmp/glowless.json"
check "a run without the bloom" shoot glowless
read -r brighter darker <<<"$("$probe" "$tmp/glowless.png" "$tmp/plain.png")"
check "the bloom brightens the glow's surroundings ($brighter of the picture) and darkens nothing ($darker)" \
  awk -v b="$brighter" -v d="$darker" 'BEGIN { exit !(b > 0.002 && b < 0.15 && d < 0.0005) }'

# The default profile smooths edges over the finished picture: against a run without it only the
# pixels along edges change (a picture shifted, mirrored or lost would change most of them).
echo '[{"frame": 2, "call": "Settings", "method": "SetSmoothEdges", "arg": false}]' >"$tmp/stepped.json"
check "a run without edge smoothing" shoot stepped
read -r brighter darker <<<"$("$probe" "$tmp/stepped.png" "$tmp/plain.png")"
check "the edge smoothing changes only edges ($brighter brighter, $darker darker of the picture)" \
  awk -v b="$brighter" -v d="$darker" 'BEGIN { exit !(b + d > 0.001 && b + d < 0.05) }'

# A crowd is drawn coarser far from the camera once its triangles pass the renderer's budget, and a
# tenth of it, within the budget, as modelled: ten times the figures, well under ten times the
# triangles (as modelled, the larger crowd would draw about six times as many).
python3 - "$root" "$tmp/crowd" <<'PY'
import os, shutil, sys
sys.path.insert(0, os.path.join(sys.argv[1], "bench", "draw"))
import draw_bench
base = os.path.join(sys.argv[1], "content")
shutil.move(draw_bench.content_with({f"Arena{n}": draw_bench.arena_scene(base, n) for n in (60, 600)}, base),
            sys.argv[2])
PY
echo '[{"frame": 5, "key": "Return", "down": true}, {"frame": 6, "key": "Return", "down": false}]' >"$tmp/skip.json"
crowd() {  # crowd N : the last triangle count a run of the arena with N fighters logs (its clip skipped)
  fresh
  "$game" --content "$tmp/crowd" --data-dir "$tmp/data" --scene "Arena$1" --frames 150 --input "$tmp/skip.json" \
    --log "$tmp/arena$1.log" >/dev/null 2>&1 && grep -o "[0-9]* triangles" "$tmp/arena$1.log" | tail -1 | cut -d' ' -f1
}
few=$(crowd 60) many=$(crowd 600)
check "a crowd ten times larger draws under five times the triangles ($few, $many)" \
  awk -v a="$few" -v b="$many" 'BEGIN { exit !(a > 0 && b > a && b < 5 * a) }'

# What stands between the camera and the hero turns see-through: walked to the meadow's south edge,
# the hero stands behind its ridge of rocks, and his blue tunic still shows where he is.
echo '[{"frame": 5, "key": "Return", "down": true}, {"frame": 6, "key": "Return", "down": false},
       {"frame": 20, "axis": "Vertical", "value": -1.0}]' >"$tmp/south.json"
behind_rocks() {
  fresh
  "$game" --content content --data-dir "$tmp/data" --scene TrainingGround --frames 400 --input "$tmp/south.json" \
    --screenshot "$tmp/south.png" >/dev/null 2>&1
}
check "a run that walks the hero behind the rocks" behind_rocks
read -r red _ blue <<<"$("$probe" "$tmp/south.png" 620 485 660 530)"
check "the hero shows through the rocks (mean red $red, blue $blue where he stands)" \
  awk -v r="$red" -v b="$blue" 'BEGIN { exit !(b - r > 30) }'

# Keys go to the window once the level runs: the start-up's version check logs at 0.5 s of game
# time, whatever the machine's speed.
running() {  # running LOG : waits for that line in the --log file
  for _ in $(seq 300); do grep -q "No version endpoint" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
send_keys() { running "$1" && shift && xdotool mousemove 640 360 "$@"; }

# Keys sent to the window are recorded, and the recording replays headless to the same state.
record_in_window() {
  fresh
  "$game" --content content --data-dir "$tmp/data" --scene TrainingGround --frames 300 --record "$tmp/win-rec.json" \
    --log "$tmp/win-rec.log" --dump "$tmp/win-run.json" >"$tmp/win-rec.out" 2>&1 &
  local pid=$!
  send_keys "$tmp/win-rec.log" keydown d sleep 0.8 keyup d keydown w sleep 0.5 key space sleep 0.3 keyup w
  wait "$pid"
}
check "a windowed run records the keys sent to it" record_in_window
check "the recording holds them" grep -q '"key":"D","down":true' "$tmp/win-rec.json"
check "the keys moved the hero" python3 -c "
import json, sys
hero = [o for o in json.load(open('$tmp/win-run.json'))['objects'] if o['path'] == 'Hero'][0]
sys.exit(hero['position'][0] < 0.05)"
fresh
check "its headless replay" "$game" --headless --content content --data-dir "$tmp/data" --input "$tmp/win-rec.json" --dump "$tmp/win-replay.json"
check "ends in the same state as the window did" cmp "$tmp/win-run.json" "$tmp/win-replay.json"

# The spell and potion keys sent to the window cast and drink; Escape pauses while D is held: the
# game time and the hero stand still under the pause menu.
played_in_window() {
  fresh
  "$game" --content content --data-dir "$tmp/data" --scene TrainingGround --frames 400 --log "$tmp/play.log" \
    --dump "$tmp/play.json" --dump-every 10 >/dev/null 2>&1 &
  local pid=$!
  send_keys "$tmp/play.log" key 1 sleep 1 key q sleep 0.3 key e sleep 0.3 keydown d sleep 0.3 key Escape sleep 1 keyup d sleep 0.3
  wait "$pid"
  python3 - "$tmp/play.json" <<'PY'
import json, sys
snaps = json.load(open(sys.argv[1]))
def at(s, path): return next(o for o in s["objects"] if o["path"] == path)
def hero(s): return next(c["fields"] for c in at(s, "Hero")["components"] if c["type"] == "Player")["cProps"]
first, last = snaps[0], snaps[-1]
paused = [s for s in snaps if at(s, "Canvas/PauseUI")["active"]]
assert min(hero(s)["mana"] for s in snaps) < hero(first)["mana"] - 50, "1 cast nothing"
assert hero(last)["healthPortionAmount"] == hero(first)["healthPortionAmount"] - 1, "q drank nothing"
assert hero(last)["manaPortionAmount"] == hero(first)["manaPortionAmount"] - 1, "e drank nothing"
assert len(paused) >= 5 and paused[-1] is last, "Escape did not pause"
assert len({s["time"] for s in paused}) == 1 and len({json.dumps(at(s, "Hero")["position"]) for s in paused}) == 1, \
    "time or the hero ran on while paused"
assert at(last, "Hero")["position"][0] > 0.5, "d did not move the hero before the pause"
PY
}
check "keys in the window cast, drink and pause" played_in_window

# The window's size and fullscreen choice come back in the next run played by hand; --window
# sets a size for one run without keeping it. The spell, potion, context and pause keys reach the
# game under their own names.
remembered() {
  fresh
  printf 'halvex-preferences 1\nint\twindow.height\t600\nint\twindow.width\t1000\nend\n' >"$tmp/data/preferences.txt"
  "$game" --content content --data-dir "$tmp/data" --scene TrainingGround --frames 300 --log "$tmp/size.log" \
    --record "$tmp/keys-rec.json" >/dev/null 2>&1 &
  local pid=$!
  send_keys "$tmp/size.log" key 1 sleep 0.1 key q sleep 0.1 key e sleep 0.1 key f sleep 0.1 key Escape sleep 0.1 key F11 sleep 0.3
  wait "$pid"
  grep -q "^window: 1000x600 pixels" "$tmp/size.log" && grep -q $'window.fullscreen\t1' "$tmp/data/preferences.txt" &&
    for k in 1 Q E F Escape; do grep -q "\"key\":\"$k\",\"down\":true" "$tmp/keys-rec.json" || return 1; done
}
check "the window opens at the remembered size, keeps the fullscreen choice and records 1 Q E F Escape" remembered
sized() {
  "$game" --content content --data-dir "$tmp/data" --scene Demo --frames 5 --window 900x500 --log "$tmp/sized.log" >/dev/null 2>&1 &&
    grep -q "^window: 900x500 pixels" "$tmp/sized.log"
}
check "--window sets the size for one run" sized
check "and leaves the remembered one" grep -q $'window.width\t1000' "$tmp/data/preferences.txt"
# The next run by hand opens fullscreen (the whole 1280x720 screen); F11 there gives back the
# remembered 1000x600 window, and that is what is kept.
fullscreen_back() {
  "$game" --content content --data-dir "$tmp/data" --scene TrainingGround --frames 300 --log "$tmp/full.log" >/dev/null 2>&1 &
  local pid=$!
  send_keys "$tmp/full.log" key F11 sleep 0.3
  wait "$pid"
  grep -q "^window: 1280x720 pixels" "$tmp/full.log" && grep -q $'window.fullscreen\t0' "$tmp/data/preferences.txt" &&
    grep -q $'window.width\t1000' "$tmp/data/preferences.txt" && grep -q $'window.height\t600' "$tmp/data/preferences.txt"
}
check "a run opened fullscreen leaves it for the remembered window size" fullscreen_back

# F5 reads the running scene again from disk: an edit shows, a broken file is refused and the
# scene runs on.
cp -r content "$tmp/content"
scene="$tmp/content/scenes/TrainingGround.json"
reload_in_window() {
  fresh
  "$game" --content "$tmp/content" --data-dir "$tmp/data" --scene TrainingGround --frames 400 --fixed-step \
    --log "$tmp/reload.log" --dump "$tmp/reload.json" --screenshot "$tmp/reload.png" >"$tmp/reload.out" 2>&1 &
  local pid=$!
  running "$tmp/reload.log"
  sed -i '0,/"objects": \[/s//"objects": [{"name": "ReloadMarker"},/' "$scene"
  xdotool mousemove 640 360 key F5 sleep 1
  echo '{"objects": [{"name": "Broken", "components": [{"type": "NoSuchType"}]}]}' >"$scene"
  xdotool key F5
  wait "$pid"
}
check "a windowed run reloaded twice with F5" reload_in_window
check "the edit shows after F5" grep -q '"path": "ReloadMarker"' "$tmp/reload.json"
check "the broken file is refused, naming it" grep -q "reload refused: .*TrainingGround.json.*NoSuchType" "$tmp/reload.log"
check "and the scene runs on" grep -q '"scene": "TrainingGround"' "$tmp/reload.json"

# UI pictures are read by the window only: a broken one and a missing one leave headless runs as
# they are, and in a window each is named in the log and its widget drawn as a plain frame.
cp -r content "$tmp/art"
echo "not a picture" >"$tmp/art/sprites/ui/Coin.png"
rm "$tmp/art/sprites/ui/BarTrack.png"
broken_art() {
  fresh
  "$game" --content "$tmp/art" --data-dir "$tmp/data" --scene TrainingGround --frames 20 "$@" >"$tmp/art.out" 2>&1
}
check "a headless run does not read the UI pictures" broken_art --headless
check "a windowed run with a broken and a missing UI picture" broken_art --log "$tmp/art.log" --screenshot "$tmp/art.png"
check "names the broken one" grep -q "cannot read the picture .*sprites/ui/Coin.png of sprite 'ui/Coin'" "$tmp/art.log"
check "and the missing one" grep -q "cannot read the picture .*sprites/ui/BarTrack.png of sprite 'ui/BarTrack'" "$tmp/art.log"
check "and still draws the HUD" "$probe" "$tmp/art.png"

echo "$failures failed"
[ "$failures" -eq 0 ]
