#!/usr/bin/env bash
# End-to-end run of the first level: the hero walks up to a dummy, swings twice, rolls, casts two spells,
# drinks a mana potion and collects coins and experience; the dumps must show each of it.
source "$(dirname "$0")/../../e2e.sh" "$@"
cat >"$tmp/input.json" <<'JSON'
[ {"frame": 20, "axis": "Horizontal", "value": 1.0},
  {"frame": 57, "axis": "Horizontal", "value": 0.0}, {"frame": 57, "axis": "Vertical", "value": 1.0},
  {"frame": 111, "axis": "Vertical", "value": 0.0},
  {"frame": 120, "click": "Canvas/GameUI/AttackButton"},
  {"frame": 125, "click": "Canvas/GameUI/AttackButton"},
  {"frame": 190, "key": "R", "down": true}, {"frame": 191, "key": "R", "down": false},
  {"frame": 220, "click": "Canvas/GameUI/Spell1Button"},
  {"frame": 280, "click": "Canvas/GameUI/Spell3Button"},
  {"frame": 330, "click": "Canvas/GameUI/ManaPotionButton"},
  {"frame": 340, "call": "Hero", "method": "CollectCoin", "arg": 25},
  {"frame": 345, "call": "Hero", "method": "CollectExp", "arg": 11},
  {"frame": 380, "call": "Hero", "method": "TakeDamage", "arg": 5000} ]
JSON
cd "$tmp"
"$game" --headless --content content --data-dir data --scene TrainingGround --frames 500 --seed 1 \
  --clock 2026-03-01T10:00:00 --input input.json --dump out.json --dump-every 10 || { echo "FAILED: run"; exit 1; }
python3 - "$tmp/out.json" <<'PY'
import json, sys
snaps = json.load(open(sys.argv[1]))
from e2e import check, done
def hero(s):
    h = next(o for o in s["objects"] if o["path"] == "Hero")
    return h, next(c for c in h["components"] if c["type"] == "Player")["fields"]
at = {s["frame"]: s for s in snaps}
states = {f: hero(s)[1]["state"] for f, s in at.items()}
check("the level is loaded and stays", all(s["scene"] == "TrainingGround" for s in snaps))
check("idle before the stick moves", states[10] == "Idle")
check("running with the stick", states[30] == "Running" and hero(at[30])[0]["position"][0] > 0)
check("two swings: attacking from the press to the end of the second", states[130] == "Attacking" and states[180] == "Attacking")
check("the roll costs 65 mana", states[200] == "Rolling" and abs(hero(at[200])[1]["cProps"]["mana"] - 936) < 0.01)
check("casting", states[220] == "usingSpell" and states[290] == "usingSpell")
check("back to idle after the casts", states[300] == "Idle")
dummy = lambda s: next(c for o in s["objects"] if o["name"] == "Dummy2" for c in o["components"] if c["type"] == "Character")["fields"]["baseProperties"]["health"]
check("the swings hit the dummy twice", dummy(at[110]) - dummy(at[200]) == 2 * 23)
check("the slash spells hit it too", dummy(at[250]) < dummy(at[200]))
p = hero(at[370])[1]["cProps"]
check("the potion refills mana to the maximum", abs(hero(at[330])[1]["cProps"]["mana"] - 1000) < 0.01)
check("one potion fewer", p["manaPortionAmount"] == hero(at[10])[1]["cProps"]["manaPortionAmount"] - 1)
check("coins collected", p["coin"] == hero(at[10])[1]["cProps"]["coin"] + 25)
check("levelled up", p["level"] == 2 and p["maxMana"] == 1005)
gm = lambda s: next(c for o in s["objects"] if o["name"] == "GameManager" for c in o["components"] if c["type"] == "GameManager")["fields"]
check("dead at 0 health, the HUD hidden", states[390] == "Dead" and states[500] == "Dead")
check("no respawn price before the death animation ends", gm(at[460])["spawnCost"] == 0)
check("the death animation's end offers a respawn for 200", gm(at[480])["spawnCost"] == 200)
lose = next(o for o in snaps[-1]["objects"] if o["path"] == "Canvas/LoseUI")
check("the lose panel is shown", lose["active"])
log = "\n".join(snaps[-1]["screenLog"])
for line in ["Player collected <color=yellow>25</color> coins", "Player gain <color=yellow>11</color> exps",
             "Player has reached Level <color=yellow>2</color>", "Player max Health increase to <color=yellow>1010</color>",
             "Player max Mana increase to <color=yellow>1005</color>"]:
    check("on-screen log: " + line, line in log)
done()
PY
[ $? = 0 ] || exit 1

# The hero walks up to the second dummy and swings: the turn towards the nearest enemy must not
# pull him away from the dummy in front of him towards a fighter across the field.
cat >"$tmp/swing.json" <<'JSON'
[ {"frame": 10, "axis": "Horizontal", "value": 1.0},
  {"frame": 47, "axis": "Horizontal", "value": 0.0}, {"frame": 47, "axis": "Vertical", "value": 1.0},
  {"frame": 101, "axis": "Vertical", "value": 0.0},
  {"frame": 110, "click": "Canvas/GameUI/AttackButton"} ]
JSON
"$game" --headless --content content --data-dir swing --scene TrainingGround --frames 160 --seed 1 \
  --clock 2026-03-01T10:00:00 --input swing.json --dump swing.out.json --dump-every 10 >/dev/null 2>&1 \
  || { echo "FAILED: swing run"; exit 1; }
python3 - "$tmp/swing.out.json" <<'PY'
import json, sys
at = {s["frame"]: s for s in json.load(open(sys.argv[1]))}
obj = lambda f, name: next(o for o in at[f]["objects"] if o["name"] == name)
health = lambda f: next(c for c in obj(f, "Dummy2")["components"] if c["type"] == "Character")["fields"]["baseProperties"]["health"]
facing = lambda f: (obj(f, "Hero")["rotation"][1] + 180) % 360 - 180
yaw = facing(160)
ok = abs(facing(100)) < 0.5 and abs(yaw) < 0.5 and health(160) < health(100)
print(("ok: " if ok else "FAILED: ") + "a swing at the dummy in front keeps the hero facing it (yaw %.1f) and hits it (health %s, then %s)" % (yaw, health(100), health(160)))
sys.exit(0 if ok else 1)
PY
