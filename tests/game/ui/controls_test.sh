#!/usr/bin/env bash
# End-to-end runs of the desktop controls, headless, in the first level:
#  1. the keys 1, 2, 3 cast the three spells (mana drops), Q and E drink the two potions (the
#     counts drop);
#  2. Escape pauses: frames go on but game time, the hero and his mana stand still although a
#     direction, attack and a spell key are held or pressed; Escape again resumes;
#  3. the pause menu's settings rebind spell 1 to Z (a click on its row, then Z); Escape closes the
#     settings, Escape resumes, and Z casts; a later run with the same data folder keeps Z.
set -u
game=$1
root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
fail=0
run() {  # data-dir input dump frames
    "$game" --headless --content "$root/content" --data-dir "$1" --scene TrainingGround --frames "$4" \
        --input "$2" --dump "$3" --dump-every 10 >/dev/null 2>&1 || { echo "FAILED: run $3"; fail=1; }
}
press() {  # frame key
    echo "{\"frame\": $1, \"key\": \"$2\", \"down\": true}, {\"frame\": $(($1 + 1)), \"key\": \"$2\", \"down\": false}"
}

echo "[ $(press 100 1), $(press 200 2), $(press 300 3), $(press 400 Q), $(press 500 E) ]" >keys.json
run keys keys.json keys.out.json 520

cat >pause.json <<JSON
[ $(press 100 Escape),
  {"frame": 110, "axis": "Horizontal", "value": 1.0}, {"frame": 110, "key": "Space", "down": true},
  $(press 120 1), $(press 200 Escape), {"frame": 201, "key": "Space", "down": false} ]
JSON
run pause pause.json pause.out.json 260

cat >rebind.json <<JSON
[ $(press 100 Escape), {"frame": 110, "click": "Canvas/PauseUI/Box/SettingsButton"},
  {"frame": 120, "click": "Canvas/ControlsUI/Box/Row3"}, $(press 130 Z),
  $(press 140 Escape), $(press 150 Escape), $(press 200 Z) ]
JSON
run rebind rebind.json rebind.out.json 220
echo "[ $(press 100 Z), $(press 200 1) ]" >again.json
run rebind again.json again.out.json 220

python3 - <<'PY' || fail=1
import json, sys

def snaps(name):
    return {s["frame"]: s for s in json.load(open(name))}

def obj(snap, path):
    return next(o for o in snap["objects"] if o["path"] == path)

def hero(snap):
    o = obj(snap, "Hero")
    return o, next(c["fields"] for c in o["components"] if c["type"] == "Player")

bad = []
def check(ok, what):
    if not ok: bad.append(what)

k = snaps("keys.out.json")
for frame, key in ((100, "1"), (200, "2"), (300, "3")):
    before, after = hero(k[frame - 10])[1], hero(k[frame + 10])[1]
    check(after["cProps"]["mana"] < before["cProps"]["mana"] - 50, f"key {key} cast no spell")
    check(after["state"] == "usingSpell" or hero(k[frame])[1]["state"] == "usingSpell", f"key {key}: no spell state")
check(hero(k[410])[1]["cProps"]["healthPortionAmount"] == hero(k[390])[1]["cProps"]["healthPortionAmount"] - 1,
      "Q drank no health potion")
check(hero(k[510])[1]["cProps"]["manaPortionAmount"] == hero(k[490])[1]["cProps"]["manaPortionAmount"] - 1,
      "E drank no mana potion")

p = snaps("pause.out.json")
still = [p[f] for f in range(110, 201, 10)]
check(all(obj(s, "Canvas/PauseUI")["active"] for s in still[:-1]), "the pause menu is not shown while paused")
check(len({s["time"] for s in still}) == 1, "game time ran while paused")
check(len({json.dumps(obj(s, "Hero")["position"]) for s in still}) == 1, "the hero moved while paused")
check(len({hero(s)[1]["cProps"]["mana"] for s in still}) == 1, "mana changed while paused")
check(all(hero(s)[1]["state"] == "Idle" for s in still), "the hero acted while paused")
check(not obj(p[210], "Canvas/PauseUI")["active"] and p[250]["time"] > p[200]["time"], "Escape did not resume")

r = snaps("rebind.out.json")
check(obj(r[120], "Canvas/ControlsUI")["active"], "the settings did not open from the pause menu")
label = next(c["fields"]["text"] for c in obj(r[140], "Canvas/ControlsUI/Box/Row3/Key")["components"] if c["type"] == "Text")
check(label == "Z", f"spell 1 shows key {label!r}, not Z")
check(not obj(r[160], "Canvas/PauseUI")["active"], "two presses of Escape did not close the settings and resume")
check(hero(r[210])[1]["cProps"]["mana"] < hero(r[190])[1]["cProps"]["mana"] - 50, "Z cast no spell after rebinding")
a = snaps("again.out.json")
check(hero(a[110])[1]["cProps"]["mana"] < hero(a[90])[1]["cProps"]["mana"] - 50, "the Z binding was not kept")
check(hero(a[210])[1]["cProps"]["mana"] >= hero(a[190])[1]["cProps"]["mana"], "key 1 still casts after rebinding")
for b in bad: print("FAILED:", b)
sys.exit(1 if bad else 0)
PY
exit $fail
