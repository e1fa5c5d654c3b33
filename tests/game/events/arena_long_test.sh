#!/usr/bin/env bash
# A long session in the challenge arena, headless: a hero who cannot die (the data manager's
# godMode) runs laps past the four spawn gates swinging his sword, wave after wave, for
# $3 frames. Every arrow shot and every coin taken is parked and used again, so the number of
# objects holds flat: the later part of the run holds no more objects than the earlier part did.
source "$(dirname "$0")/../../e2e.sh" "$1" "$2"
frames=${3:-36000}
cd "$tmp"
sed -i 's|"godMode": false|"godMode": true|' content/scenes/Boot.json
python3 - "$frames" >laps.json <<'PY'
import json, sys
frames = int(sys.argv[1])
inputs = [{"frame": 10, "key": "Space", "down": True}]
def push(frame, h, v):
    inputs.extend([{"frame": frame, "axis": "Horizontal", "value": h}, {"frame": frame, "axis": "Vertical", "value": v}])
# From the start (0, -5) to the lap's south-west corner, then laps of 20 units a side.
push(20, -1, 0)
push(100, 0, -1)
frame, side = 140, 185
while frame < frames:
    for h, v in ((0, 1), (1, 0), (0, -1), (-1, 0)):
        push(frame, h, v)
        frame += side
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
            "arrows": sum(o["name"] == "Arrow" for o in objs), "y": next(o for o in objs if o["path"] == "Hero")["position"][1]}
rows = [stats(s) for s in snaps]
for r in rows:
    print(r)
third = len(rows) // 3
early, late = rows[1:third + 1], rows[2 * third:]
check("the hero fought wave after wave (to wave %d)" % rows[-1]["wave"], rows[-1]["wave"] >= 10)
check("coins were taken all along", late[-1]["coin"] > late[0]["coin"] > early[0]["coin"])
check("arrows were shot", any(r["arrows"] for r in rows))
check("the hero stayed on the floor", all(r["y"] > -1 for r in rows))
check("the objects hold flat: the last third no more than the first (%d, %d)"
      % (max(r["objects"] for r in late), max(r["objects"] for r in early)),
      max(r["objects"] for r in late) <= max(r["objects"] for r in early))
check("the parked copies hold flat (%d, %d)" % (max(r["parked"] for r in late), max(r["parked"] for r in early)),
      max(r["parked"] for r in late) <= max(r["parked"] for r in early))
done()
PY
