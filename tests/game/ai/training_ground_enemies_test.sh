#!/usr/bin/env bash
# End-to-end run of the first level with its enemies left alone: while the hero stands in the
# meadow, the sword fighters and the standing archer wait in the field behind the gate, out of
# their wake-up distances, and the hero is unhurt.
source "$(dirname "$0")/../../e2e.sh" "$@"
cd "$tmp"
"$game" --headless --content content --data-dir data --scene TrainingGround --frames 900 --seed 1 \
  --clock 2026-03-01T10:00:00 --dump out.json --dump-every 5 || { echo "FAILED: run"; exit 1; }
python3 - "$tmp/out.json" <<'PY'
import json, sys
snaps = json.load(open(sys.argv[1]))
from e2e import check, done
def comp(s, path, kind):
    o = next(o for o in s["objects"] if o["path"] == path)
    return o, next(c for c in o["components"] if c["type"] == kind)["fields"]
first, last = snaps[0], snaps[-1]
states = [comp(s, "Hero", "Player")[1]["state"] for s in snaps]
check("the hero stands unhurt", set(states) == {"Idle"} and comp(last, "Hero", "Player")[1]["baseProperties"]["health"]
      == comp(first, "Hero", "Player")[1]["baseProperties"]["health"])
for path, kind, state in [("Enemies/SwordFighter1", "MeleeAI", "Idle"), ("Enemies/SwordFighter2", "MeleeAI", "Idle"),
                          ("Enemies/Archer", "RangeAI", "Idle")]:
    o, f = comp(last, path, kind)
    check(path + " waits out of range", f["state"] == state and o["position"] == comp(first, path, kind)[0]["position"])
check("the fighters are listed for the hero's aim, the standing archer is not",
      comp(last, "GameManager", "GameManager")[1]["spawnedEnemies"] == ["Enemies/SwordFighter1", "Enemies/SwordFighter2"])
check("no errors in the debug log", not [l for l in last["log"] if "rror" in l])
done()
PY
