#!/usr/bin/env bash
# End-to-end runs of the traps and pickups with a hero steered by player input alone (stick,
# keys, HUD clicks). TrainingGround: the hero kills the charging hog and its coins fly to him,
# opens the chest, breaks the three pots (the first always drops a coin), shakes the mango tree,
# steps back while the mango drops in front of him and walks up to eat it. SunkenHall: the hero walks into the spike pit, dies, and respawns at the
# pit's respawn point for 200 coins from the lose panel.
source "$(dirname "$0")/../../e2e.sh" "$@"
cat >"$tmp/training.json" <<'JSON'
[ {"frame": 10, "axis": "Horizontal", "value": 1.0},
  {"frame": 110, "axis": "Horizontal", "value": 0.0},
  {"frame": 110, "axis": "Vertical", "value": 1.0},
  {"frame": 270, "axis": "Vertical", "value": 0.0},
  {"frame": 271, "key": "Space", "down": true},
  {"frame": 800, "key": "Space", "down": false},
  {"frame": 830, "axis": "Vertical", "value": -1.0},
  {"frame": 952, "axis": "Vertical", "value": 0.0},
  {"frame": 952, "axis": "Horizontal", "value": -1.0},
  {"frame": 967, "axis": "Horizontal", "value": 0.0},
  {"frame": 1100, "axis": "Vertical", "value": -1.0},
  {"frame": 1115, "axis": "Vertical", "value": 0.0},
  {"frame": 1115, "axis": "Horizontal", "value": -1.0},
  {"frame": 1278, "axis": "Horizontal", "value": 0.0},
  {"frame": 1280, "axis": "Vertical", "value": 1.0},
  {"frame": 1290, "axis": "Vertical", "value": 0.0},
  {"frame": 1300, "key": "Space", "down": true},
  {"frame": 1302, "key": "Space", "down": false},
  {"frame": 1400, "axis": "Horizontal", "value": -1.0},
  {"frame": 1418, "axis": "Horizontal", "value": 0.0},
  {"frame": 1425, "key": "Space", "down": true},
  {"frame": 1427, "key": "Space", "down": false},
  {"frame": 1500, "axis": "Horizontal", "value": -1.0},
  {"frame": 1512, "axis": "Horizontal", "value": 0.0},
  {"frame": 1512, "axis": "Vertical", "value": 1.0},
  {"frame": 1583, "axis": "Vertical", "value": 0.0},
  {"frame": 1590, "key": "Space", "down": true},
  {"frame": 1592, "key": "Space", "down": false},
  {"frame": 1640, "axis": "Vertical", "value": -1.0},
  {"frame": 1655, "axis": "Vertical", "value": 0.0},
  {"frame": 1810, "axis": "Vertical", "value": 1.0},
  {"frame": 1825, "axis": "Vertical", "value": 0.0} ]
JSON
cat >"$tmp/sunken.json" <<'JSON'
[ {"frame": 10, "axis": "Horizontal", "value": -0.49}, {"frame": 10, "axis": "Vertical", "value": 0.87},
  {"frame": 300, "axis": "Horizontal", "value": 0.0}, {"frame": 300, "axis": "Vertical", "value": 0.0},
  {"frame": 330, "click": "Canvas/LoseUI/RespawnButton"} ]
JSON
cd "$tmp"
for run in "TrainingGround training 1860" "SunkenHall sunken 400"; do
  set -- $run
  "$game" --headless --content content --data-dir "data-$2" --scene "$1" --frames "$3" --seed 1 \
    --clock 2026-03-01T10:00:00 --input "$2.json" --dump "$2-out.json" --dump-every 10 || { echo "FAILED: run $1"; exit 1; }
done
python3 - "$tmp" <<'PY'
import json, sys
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
coin = lambda f: hero(at[f])["cProps"]["coin"]
check("the level is loaded and stays", all(s["scene"] == "TrainingGround" for s in snaps))
hog_dead = next(f for f in sorted(at) if "Enemies/Hog" not in objects(at[f]) or fields(at[f], "Enemies/Hog", "HogAI")["state"] == "Dead")
check("the hero's swings kill the hog", hog_dead < 800)
check("the hog's 3 or 4 coins fly to the hero and count 5 each", coin(800) - coin(hog_dead - 10) in (15, 20))
parked = [o for o in snaps[-1]["objects"] if o["path"] == "ObjectCaches/Coin(Clone)"]
check("collected coins are parked under ObjectCaches, switched off", parked and not any(o["active"] for o in parked))
chimes = lambda f: at[f]["audio"]["started"].get("Coin", {}).get("count", 0)
check("each coin taken chimes", chimes(800) - chimes(hog_dead - 10) == (coin(800) - coin(hog_dead - 10)) // 5)

chest = lambda f: next(c for c in objects(at[f])["Props/Chest"]["components"] if c["type"] == "Animator")
check("walking into the chest opens it", chest(950)["parameters"]["State"] == 0 and chest(1020)["state"] == "Open")
p0, p1 = hero(at[950])["cProps"], hero(at[1020])["cProps"]
gains = (p1["healthPortionAmount"] - p0["healthPortionAmount"], p1["manaPortionAmount"] - p0["manaPortionAmount"],
         p1["coin"] - p0["coin"])
check("the chest gives one of its rewards", gains in ((1, 0, 0), (0, 1, 0), (0, 0, 50)))
message = lambda f: fields(at[f], "Canvas/GameUI/ChestRewardUI/Text", "Text")["text"]
check("the HUD announces it", objects(at[1020])["Canvas/GameUI/ChestRewardUI"]["active"]
      and message(1020) in ("You got a health portion", "You got a mana portion", "You got 50 coins"))
check("its gold burst shows and is gone by itself", "GoldBurst(Clone)" in objects(at[1020]) and "GoldBurst(Clone)" not in objects(at[1150]))
check("and clears the message 2 s later", not objects(at[1150])["Canvas/GameUI/ChestRewardUI"]["active"] and message(1150) == "")

check("the pots stand until struck", all(p in objects(at[1290]) for p in ("Props/Pot1", "Props/Pot2", "Props/Pot3")))
check("the sword breaks the pots and they are removed", not any(p in objects(at[1500]) for p in ("Props/Pot1", "Props/Pot2", "Props/Pot3")))
check("their coins (one at least from the first) fly to the hero", coin(1500) - coin(1290) >= 5)

tree = lambda f: fields(at[f], "Props/MangoTree", "MangoTreeEvent")
check("the tree's first blow shakes it", not tree(1590)["collected"] and tree(1630)["collected"])
check("its glow stays until the mango drops", objects(at[1720])["Props/MangoTree/Glow"]["active"]
      and not objects(at[1760])["Props/MangoTree/Glow"]["active"])
mango = lambda f: objects(at[f]).get("Mango(Clone)") or objects(at[f]).get("ObjectCaches/Mango(Clone)")
check("one mango drops 2 s after the blow and falls to the ground",
      mango(1720) is None and mango(1740) is not None and abs(mango(1800)["position"][1] - 0.35) < 0.01)
health = lambda f: hero(at[f])["baseProperties"]["health"]
check("eating it heals 250", health(1860) == health(1800) + 250)
check("the eaten mango is parked", objects(at[1860]).get("ObjectCaches/Mango(Clone)", {}).get("active") is False)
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
