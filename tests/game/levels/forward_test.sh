#!/usr/bin/env bash
# Holding the stick forward, and nothing else, wins no level: each level's first blocker, gate,
# wave zone or boss stops a hero who neither fights nor looks. In the first level that is the
# gate at the end of its first stretch.
source "$(dirname "$0")/../../e2e.sh" "$@"
cd "$tmp"
echo '[{"frame": 20, "axis": "Vertical", "value": 1.0}]' > forward.json
status=0
for level in TrainingGround RiverCrossing StoneGate NatSayarShrine EscortPath HogRidge PayitPeak SunkenHall TwinGates LastStand; do
  rm -rf data
  "$game" --headless --content content --data-dir data --scene "$level" --seed 1 --clock 2026-03-01T10:00:00 \
    --frames 7200 --input forward.json --dump "$level.json" >/dev/null 2>&1 || { echo "FAILED: $level did not run"; status=1; continue; }
  python3 - "$level" <<'PY' || status=1
import json, sys
level = sys.argv[1]
objs = {o["path"]: o for o in json.load(open(level + ".json"))["objects"]}
won = objs["Canvas/WinUI"]["activeInHierarchy"]
hero = objs.get("Hero")
z = hero["position"][2] if hero else float("nan")
print(("FAILED: " if won else "ok: ") + "%s is not won by holding forward (the hero ended at z %.1f)" % (level, z))
stopped = True
if level == "TrainingGround":
    # The first stretch is the meadow; the gate at its end (z 14.5) stops the runner there.
    stopped = 12 < z < 14
    print(("ok: " if stopped else "FAILED: ") + "the runner crosses the first level's meadow and stops at its gate")
sys.exit(1 if won or not stopped else 0)
PY
done
exit $status
