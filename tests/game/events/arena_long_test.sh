#!/usr/bin/env bash
# The challenge arena, headless. First a walk north from the start into the exit passage, which
# has a floor. Then a long session: a hero who cannot die (the data manager's
# godMode) goes round the four spawn gates and swings his sword at each, for $3 frames, while
# the archers he does not reach shoot at him all along. Every arrow shot and every coin taken is
# parked and used again, so the number of objects holds flat: the later part of the run holds no
# more objects than the earlier part did, but for the few arrows in flight.
source "$(dirname "$0")/../../e2e.sh" "$1" "$2"
frames=${3:-36000}
cd "$tmp"
# Straight north from the start, into the exit passage: its floor holds the hero at its end wall.
echo '[{"frame": 20, "axis": "Vertical", "value": 1.0}]' >north.json
"$game" --headless --content content --data-dir north --scene "Wave Terrain" --frames 600 --seed 5 \
    --clock 2026-03-01T10:00:00 --input north.json --dump north.out.json >/dev/null 2>&1 || { echo "FAILED: the walk north"; exit 1; }
python3 - <<'PY' || exit 1
import json, sys
from e2e import check, find, failures
hero = find(json.load(open("north.out.json")), "Hero")["position"]
check("walking north the hero stands in the passage, on its floor (%.1f, %.1f)" % (hero[1], hero[2]),
      abs(hero[1]) < 0.5 and 16 < hero[2] < 18)
sys.exit(failures() > 0)
PY
sed -i 's|"godMode": false|"godMode": true|' content/scenes/Boot.json
python3 - "$frames" >laps.json <<'PY'
import json, sys
frames = int(sys.argv[1])
inputs = []
def axes(frame, h, v):
    inputs.extend([{"frame": frame, "axis": "Horizontal", "value": h}, {"frame": frame, "axis": "Vertical", "value": v}])
# From corner to corner round the arena, 10 units out from its centre, with four swings at each:
# the sword turns to the nearest foe.
corners = [(10, 10), (-10, 10), (-10, -10), (10, -10)]
at, frame, leg = (0, -5), 30, 0
while frame < frames:
    to = corners[leg % 4]
    leg += 1
    dx, dz = to[0] - at[0], to[1] - at[1]
    n = max(abs(dx), abs(dz))
    axes(frame, dx / n, dz / n)
    frame += int(n / (6.5 / 60))
    axes(frame, 0, 0)
    for k in range(4):
        inputs.extend([{"frame": frame + 5 + 45 * k, "key": "Space", "down": True},
                       {"frame": frame + 7 + 45 * k, "key": "Space", "down": False}])
    frame += 190
    at = to
print(json.dumps(inputs))
PY
"$game" --headless --content content --data-dir data --scene "Wave Terrain" --frames "$frames" --seed 5 \
    --clock 2026-03-01T10:00:00 --input laps.json --dump long.json --dump-every $((frames / 12)) >/dev/null 2>&1 ||
    { echo "FAILED: the arena run"; exit 1; }
python3 - <<'PY'
import json
from e2e import check, done, fields
snaps = json.load(open("long.json"))
def stats(s):
    objs = s["objects"]
    hero = next(fields(o, "Player") for o in objs if o["path"] == "Hero")
    arena = next(fields(o, "ArenaWave") for o in objs if o["path"] == "Arena")
    return {"frame": s["frame"], "objects": len(objs), "wave": arena["waveIndex"], "coin": hero["cProps"]["coin"],
            "parked": sum(o["path"].startswith("ObjectCaches/") and o["path"].count("/") == 1 for o in objs),
            "arrows": sum(o["name"] == "Arrow(Clone)" for o in objs), "y": next(o for o in objs if o["path"] == "Hero")["position"][1]}
rows = [stats(s) for s in snaps]
for r in rows:
    print(r)
third = len(rows) // 3
early, late = rows[1:third + 1], rows[2 * third:]
check("coins were taken", rows[-1]["coin"] > rows[0]["coin"])
check("arrows were shot all along", all(r["arrows"] for r in late))
check("the hero stayed on the floor", all(r["y"] > -1 for r in rows))
# A few more at one moment than at another are arrows in flight, coins on the ground.
FEW = 5
check("the objects hold flat: the last third no more than the first (%d, %d)"
      % (max(r["objects"] for r in late), max(r["objects"] for r in early)),
      max(r["objects"] for r in late) <= max(r["objects"] for r in early) + FEW)
check("the parked copies hold flat (%d, %d)" % (max(r["parked"] for r in late), max(r["parked"] for r in early)),
      max(r["parked"] for r in late) <= max(r["parked"] for r in early) + FEW)
done()
PY
