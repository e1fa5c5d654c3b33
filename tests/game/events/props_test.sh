#!/usr/bin/env bash
# End-to-end runs of the traps and pickups with a hero steered by player input alone (stick,
# keys, HUD clicks). TrainingGround: the hero breaks the three pots by the stream (the first
# always drops a coin), strikes the gate's lever, walks through to the orchard and into the
# chest, shakes the mango tree, steps back while the mango drops in front of him and walks up to
# eat it, and in the field kills the sword fighter that comes at him, whose coins fly to him.
# SunkenHall: the hero walks into the spike pit, dies, and respawns at the pit's respawn point
# for 200 coins from the lose panel.
source "$(dirname "$0")/../../e2e.sh" "$@"
python3 - "$tmp/training.json" "$tmp/marks.json" <<'PY'
# The walk through the first level; the checks look at the frames it marks.
import json, sys
from e2e import Walk
w = Walk(10)
# The pots by the stream, each struck from the south.
w.stick(-1, 0, 7); w.stick(0, 1, 2.7); w.mark("pots"); w.press(); w.wait(80)
for _ in range(2):
    w.stick(0, -1, 1.2); w.stick(-1, 0, 1.5); w.stick(0, 1, 1.2); w.press(); w.wait(80)
w.wait(10); w.mark("potsGone")
# Up to the lever from the south, until it stops the hero; a blow, and the gate sinks.
w.stick(0, 1, 15.3); w.stick(1, 0, 13.55); w.stick(0, 1, 6); w.mark("lever"); w.press(); w.wait(190); w.mark("gateOpen")
# Through the gate and the lane, across the yard into the orchard and into the chest.
w.stick(-1, 0, 3.5); w.stick(0, 1, 24); w.stick(1, 0, 17); w.stick(0, 1, 13.5); w.mark("chest"); w.stick(1, 0, 9.5)
w.wait(60); w.mark("chestOpen"); w.wait(130); w.mark("chestDone")
# The mango tree from the south, until it stops the hero: a blow, a step back while the mango
# drops, a step up to eat it.
w.stick(-1, 0, 1.02); w.stick(0, 1, 10); w.wait(10); w.mark("tree"); w.press(); w.wait(48)
w.stick(0, -1, 4.5); w.wait(150); w.stick(0, 1, 4.5); w.wait(22); w.mark("treeDone")
# Into the field, where a sword fighter comes: swings until it falls.
w.stick(-1, 0, 4); w.stick(0, 1, 16.9); w.mark("fight")
w.key("Space", True); w.wait(700); w.key("Space", False); w.wait(60); w.mark("end")
json.dump(w.inputs, open(sys.argv[1], "w"))
json.dump(w.marks, open(sys.argv[2], "w"))
PY
cat >"$tmp/sunken.json" <<'JSON'
[ {"frame": 10, "axis": "Horizontal", "value": -0.49}, {"frame": 10, "axis": "Vertical", "value": 0.87},
  {"frame": 300, "axis": "Horizontal", "value": 0.0}, {"frame": 300, "axis": "Vertical", "value": 0.0},
  {"frame": 330, "click": "Canvas/LoseUI/RespawnButton"} ]
JSON
cd "$tmp"
for run in "TrainingGround training $(python3 -c "import json; print(json.load(open('marks.json'))['end'])")" \
           "SunkenHall sunken 400"; do
  set -- $run
  "$game" --headless --content content --data-dir "data-$2" --scene "$1" --frames "$3" --seed 1 \
    --clock 2026-03-01T10:00:00 --input "$2.json" --dump "$2-out.json" --dump-every 10 || { echo "FAILED: run $1"; exit 1; }
done
python3 - "$tmp" <<'PY'
import json, math, sys
tmp = sys.argv[1]
from e2e import check, done
def objects(s):
    return {o["path"]: o for o in s["objects"]}
def fields(s, path, kind):
    o = objects(s).get(path)
    return next(c for c in o["components"] if c["type"] == kind)["fields"] if o else None
def hero(s):
    return fields(s, "Hero", "Player")

snaps = json.load(open(tmp + "/training-out.json"))
at = {s["frame"]: s for s in snaps}
m = json.load(open(tmp + "/marks.json"))
# The dumps come every 10 frames: a moment's snapshot is the last one at or before it.
snap = lambda f: at[f - f % 10]
coin = lambda f: hero(snap(f))["cProps"]["coin"]
check("the level is loaded and stays", all(s["scene"] == "TrainingGround" for s in snaps))

pots = ("Props/Pot1", "Props/Pot2", "Props/Pot3")
check("the pots stand until struck", all(p in objects(snap(m["pots"])) for p in pots))
check("the sword breaks the pots and they are removed", not any(p in objects(snap(m["potsGone"])) for p in pots))
check("their coins (one at least from the first) fly to the hero", coin(m["potsGone"]) - coin(m["pots"]) >= 5)

leaf = lambda f: objects(snap(f))["Gate/Leaf"]["position"][1]
check("the gate stands shut until its lever is struck", leaf(m["lever"]) == 1.5)
check("and then sinks out of the way", leaf(m["gateOpen"]) < -3)

chest = lambda f: next(c for c in objects(snap(f))["Props/Chest"]["components"] if c["type"] == "Animator")
check("walking into the chest opens it", chest(m["chest"])["parameters"]["State"] == 0 and chest(m["chestOpen"])["state"] == "Open")
p0, p1 = hero(snap(m["chest"]))["cProps"], hero(snap(m["chestOpen"]))["cProps"]
gains = (p1["healthPortionAmount"] - p0["healthPortionAmount"], p1["manaPortionAmount"] - p0["manaPortionAmount"],
         p1["coin"] - p0["coin"])
check("the chest gives one of its rewards", gains in ((1, 0, 0), (0, 1, 0), (0, 0, 50)), str(gains))
message = lambda f: fields(snap(f), "Canvas/GameUI/ChestRewardUI/Text", "Text")["text"]
check("the HUD announces it", objects(snap(m["chestOpen"]))["Canvas/GameUI/ChestRewardUI"]["active"]
      and message(m["chestOpen"]) in ("You got a health portion", "You got a mana portion", "You got 50 coins"))
check("its gold burst shows and is gone by itself",
      "GoldBurst(Clone)" in objects(snap(m["chestOpen"])) and "GoldBurst(Clone)" not in objects(snap(m["chestDone"])))
check("and clears the message 2 s later",
      not objects(snap(m["chestDone"]))["Canvas/GameUI/ChestRewardUI"]["active"] and message(m["chestDone"]) == "")

t = m["tree"]
tree = lambda f: fields(snap(f), "Props/MangoTree", "MangoTreeEvent")
check("the tree's first blow shakes it", not tree(t)["collected"] and tree(t + 40)["collected"])
check("its glow stays until the mango drops", objects(snap(t + 130))["Props/MangoTree/Glow"]["active"]
      and not objects(snap(t + 170))["Props/MangoTree/Glow"]["active"])
mango = lambda f: objects(snap(f)).get("Mango(Clone)") or objects(snap(f)).get("ObjectCaches/Mango(Clone)")
check("one mango drops 2 s after the blow and falls to the ground",
      mango(t + 130) is None and mango(t + 170) is not None and abs(mango(t + 230)["position"][1] - 0.35) < 0.01)
health = lambda f: hero(snap(f))["baseProperties"]["health"]
check("eating it heals 250", health(m["treeDone"]) == health(t + 230) + 250)
check("the eaten mango is parked", objects(snap(m["treeDone"])).get("ObjectCaches/Mango(Clone)", {}).get("active") is False)

state = lambda f, name: (fields(snap(f), "Enemies/" + name, "MeleeAI") or {"state": "Dead"})["state"]
dead = next((f for f in sorted(at) if f >= m["fight"] and state(f, "SwordFighter2") == "Dead"), None)
check("the hero's swings kill the sword fighter that comes at him", dead is not None)
check("the other fighter, further off, stays where it waits", state(m["end"], "SwordFighter1") == "Idle")
check("the fighter's 3 or 4 coins fly to the hero and count 5 each", dead and coin(m["end"]) - coin(dead - 10) in (15, 20))
chimes = lambda f: snap(f)["audio"]["started"].get("Coin", {}).get("count", 0)
check("each coin taken chimes", dead and chimes(m["end"]) - chimes(dead - 10) == (coin(m["end"]) - coin(dead - 10)) // 5)
parked = [o for o in snaps[-1]["objects"] if o["path"] == "ObjectCaches/Coin(Clone)"]
check("collected coins are parked under ObjectCaches, switched off", parked and not any(o["active"] for o in parked))
check("no errors in the debug log", not [l for l in snaps[-1]["log"] if "rror" in l])

snaps = json.load(open(tmp + "/sunken-out.json"))
at = {s["frame"]: s for s in snaps}
gm = lambda f: fields(at[f], "GameManager", "GameManager")
check("running into the spike pit is the spike death", hero(at[150])["state"] == "Running" and hero(at[190])["state"] == "SpikeDead")
check("the pit's respawn point is kept", gm(190)["deadByTrap"] and gm(190)["playerRespawnPoint"] == [-9, 0, 2])
check("the HUD goes and the lose panel offers a respawn for 200",
      not objects(at[190])["Canvas/GameUI"]["active"] and objects(at[320])["Canvas/LoseUI"]["active"] and gm(320)["spawnCost"] == 200)
after = hero(at[400])
check("the respawn puts the hero at the pit's point, alive", after["state"] == "Idle"
      and objects(at[400])["Hero"]["position"] == [-9, 0, 2] and after["baseProperties"]["health"] == 1000)
check("for 200 coins", hero(at[320])["cProps"]["coin"] - after["cProps"]["coin"] == 200)
done()
PY
