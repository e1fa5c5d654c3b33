#!/usr/bin/env bash
# End-to-end runs of the desktop controls, headless, in the first level:
#  1. Space attacks, R rolls, the keys 1, 2, 3 cast the three spells (mana drops, the spell shows),
#     Q and E drink the two potions (the counts drop, health and mana fill), Escape pauses and
#     resumes; a game controller's buttons do the same (A, B, Y, LB, RB, LT, RT, Start);
#  2. Escape pauses: frames go on but game time, the hero and his mana stand still although a
#     direction, attack and a spell key are held or pressed; Escape again resumes;
#  3. the pause menu's settings rebind spell 1 to Z (a click on its row, then Z) and spell 2 to the
#     controller's Back; Escape closes the settings, Escape resumes, and Z casts; the preferences
#     hold both, and a later run with the same data folder keeps them;
#  4. F and the controller's X take the context action on offer: F pulls StoneGate's first stone,
#     X accepts the companion's offer in EscortPath.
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

# actions ATTACK ROLL SPELL1 SPELL2 SPELL3 HEALTH MANA PAUSE: each pressed in turn (the hero hurt
# before the health potion), pause pressed twice.
actions() {
    echo "[ $(press 60 "$1"), $(press 100 "$2"), $(press 150 "$3"), $(press 250 "$4"), $(press 350 "$5"),
           {\"frame\": 440, \"call\": \"Hero\", \"method\": \"TakeDamage\", \"arg\": 300},
           $(press 450 "$6"), $(press 550 "$7"), $(press 600 "$8"), $(press 700 "$8") ]"
}
actions Space R 1 2 3 Q E Escape >keys.json
run keys keys.json keys.out.json 760
actions PadA PadB PadY PadLeftShoulder PadRightShoulder PadLeftTrigger PadRightTrigger PadStart >pad.json
run pad pad.json pad.out.json 760

cat >pause.json <<JSON
[ $(press 100 Escape),
  {"frame": 110, "axis": "Horizontal", "value": 1.0}, {"frame": 110, "key": "Space", "down": true},
  $(press 120 1), $(press 200 Escape), {"frame": 201, "key": "Space", "down": false} ]
JSON
run pause pause.json pause.out.json 260

cat >rebind.json <<JSON
[ $(press 100 Escape), {"frame": 110, "click": "Canvas/PauseUI/Box/SettingsButton"},
  {"frame": 120, "click": "Canvas/ControlsUI/Box/Row3"}, $(press 130 Z),
  {"frame": 134, "click": "Canvas/ControlsUI/Box/Row4"}, $(press 136 PadBack),
  $(press 140 Escape), $(press 150 Escape), $(press 200 Z) ]
JSON
run rebind rebind.json rebind.out.json 220
echo "[ $(press 100 Z), $(press 200 1), $(press 300 PadBack) ]" >again.json
run rebind again.json again.out.json 320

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

def spells(snap):
    return {o["name"] for o in snap["objects"] if o["name"].startswith("Spell") and o["activeInHierarchy"]}

for run, keys in (("keys", "Space R 1 2 3 Q E Escape"), ("pad", "PadA PadB PadY LB RB LT RT Start")):
    k, key = snaps(run + ".out.json"), dict(zip(("attack", "roll", 1, 2, 3, "health", "mana", "pause"), keys.split()))
    check(hero(k[70])[1]["state"] == "Attacking", f"{key['attack']} did not attack")
    check(hero(k[110])[1]["state"] == "Rolling", f"{key['roll']} did not roll")
    for frame, spell in ((150, 1), (250, 2), (350, 3)):
        before, after = hero(k[frame - 10])[1], hero(k[frame + 10])[1]
        check(after["cProps"]["mana"] < before["cProps"]["mana"] - 50, f"{key[spell]} cast no spell")
        check(after["state"] == "usingSpell", f"{key[spell]}: no spell state")
        check(any(spells(k[f]) - spells(k[frame - 10]) for f in range(frame, frame + 50, 10)), f"{key[spell]}: no spell shows")
    drank = lambda frame, count, bar: (hero(k[frame + 10])[1]["cProps"][count] == hero(k[frame - 10])[1]["cProps"][count] - 1
                                       and bar(k[frame + 10]) > bar(k[frame - 10]) + 200)
    check(drank(450, "healthPortionAmount", lambda s: hero(s)[1]["baseProperties"]["health"]), f"{key['health']} drank no health potion")
    check(drank(550, "manaPortionAmount", lambda s: hero(s)[1]["cProps"]["mana"]), f"{key['mana']} drank no mana potion")
    check(len({k[f]["time"] for f in range(610, 701, 10)}) == 1 and obj(k[650], "Canvas/PauseUI")["active"],
          f"{key['pause']} did not pause")
    check(k[750]["time"] > k[700]["time"] and not obj(k[750], "Canvas/PauseUI")["active"], f"{key['pause']} did not resume")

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
check(hero(a[310])[1]["cProps"]["mana"] < hero(a[290])[1]["cProps"]["mana"] - 50, "the controller's Back, bound to spell 2, cast nothing")
for b in bad: print("FAILED:", b)
sys.exit(1 if bad else 0)
PY
grep -q $'key.Spell1\tZ$' rebind/preferences.txt && grep -q $'pad.Spell2\tPadBack$' rebind/preferences.txt ||
    { echo "FAILED: the preferences do not hold the new bindings"; fail=1; }

ln -s "$root/content" content
mkdir data
PYTHONPATH="$root/tests/game:$root/tests" python3 - "$game" <<'PY' || fail=1
import sys
from scripted_hero import Script, run
H, V = "Horizontal", "Vertical"
s = Script()  # the talks on the way are paged with Enter
s.walk(V, 2.1).wait(20)
for _ in range(3):
    s.key("Return")
s.walk(H, -8).wait(20)
for _ in range(2):
    s.key("Return")
s.walk(H, 13).walk(V, 3).wait(15).mark("stone").key("F", 30).mark("pull")
d = run(sys.argv[1], "StoneGate", s)
d.check("the pull is on offer at the stone", d.active("Canvas/GameUI/PullButton", s.marks["stone"]))
d.check("F pulls the stone", d.fields("Hero", "Player", s.marks["pull"])["state"] == "Pulling")
s = Script()
s.walk(V, 3).wait(10).mark("offer").wait(10).key("PadX", 30).mark("accepted")
d = run(sys.argv[1], "EscortPath", s)
d.check("the companion's offer shows", d.active("Canvas/GameUI/GirlUI", s.marks["offer"]))
d.check("X accepts it: she follows", not d.active("Canvas/GameUI/GirlUI", s.marks["accepted"])
        and d.fields("Girl", "GirlAI", s.marks["accepted"])["AiActivate"])
sys.exit(1 if d.failures else 0)
PY
exit $fail
