#!/usr/bin/env bash
# End-to-end steering in every level: the stick held right, then back, then right and forward.
# Steering is camera-relative, so the camera's heading must hold while the hero turns: right runs
# to the right of the screen, back runs toward the camera, diagonal runs between the two, and the
# camera follows the hero's position without turning.
source "$(dirname "$0")/../../e2e.sh" "$@"
cat >"$tmp/input.json" <<'JSON'
[ {"frame": 20, "axis": "Horizontal", "value": 1.0},
  {"frame": 80, "axis": "Horizontal", "value": 0.0},
  {"frame": 90, "axis": "Vertical", "value": -1.0},
  {"frame": 150, "axis": "Vertical", "value": 0.0},
  {"frame": 160, "axis": "Horizontal", "value": 0.7}, {"frame": 160, "axis": "Vertical", "value": 0.7},
  {"frame": 220, "axis": "Horizontal", "value": 0.0}, {"frame": 220, "axis": "Vertical", "value": 0.0} ]
JSON
cd "$tmp"
levels="TrainingGround RiverCrossing StoneGate NatSayarShrine EscortPath HogRidge PayitPeak SunkenHall TwinGates LastStand"
fail=0
for level in $levels; do
    "$game" --headless --content content --data-dir "data-$level" --scene "$level" --frames 230 --seed 1 \
        --clock 2026-03-01T10:00:00 --input input.json --dump "$level.json" --dump-every 10 >/dev/null 2>&1 \
        || { echo "FAILED: run $level"; fail=1; continue; }
    python3 - "$level" <<'PY' || fail=1
import json, math, sys
level = sys.argv[1]
at = {s["frame"]: s for s in json.load(open(level + ".json"))}
from e2e import done
import e2e
def check(name, ok, detail=""):
    e2e.check(level + ": " + name, ok, detail)
def obj(frame, path):
    return next(o for o in at[frame]["objects"] if o["path"] == path)
def moved(a, b):
    pa, pb = obj(a, "Hero")["position"], obj(b, "Hero")["position"]
    return pb[0] - pa[0], pb[2] - pa[2]
def heading(dx, dz):
    return math.degrees(math.atan2(dx, dz)) % 360
def near(a, b, tolerance):
    return abs((a - b + 180) % 360 - 180) <= tolerance
# Each stretch holds the stick for a second; the hero runs several units in its direction.
for name, (a, b), want in (("right runs right", (30, 80), 90), ("back runs toward the camera", (100, 150), 180),
                           ("diagonal runs right and forward", (170, 220), 45)):
    dx, dz = moved(a, b)
    check(name, math.hypot(dx, dz) > 4 and near(heading(dx, dz), want, 10),
          "moved (%.2f, %.2f), heading %.0f" % (dx, dz, heading(dx, dz)))
    check(name + ": the hero faces his way", near(obj(b, "Hero")["rotation"][1], want, 10),
          "yaw %.0f" % obj(b, "Hero")["rotation"][1])
yaws = [obj(f, "CameraRig")["rotation"][1] for f in sorted(at)]
check("the camera's heading holds", all(near(y, yaws[0], 0.5) for y in yaws), str(yaws))
hero, rig = obj(220, "Hero")["position"], obj(220, "CameraRig")["position"]
check("the camera follows the hero", math.hypot(hero[0] - rig[0], hero[2] - rig[2]) < 12, str((hero, rig)))
done()
PY
done
exit $fail
