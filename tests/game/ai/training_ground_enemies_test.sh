#!/usr/bin/env bash
# End-to-end run of the first level with its enemies left alone: the hog charges the standing
# hero across the field, its strike knocks the hero back and hurts it; the fighters, the
# standing archer and the exploder stay where they wait, out of their wake-up distances.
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
check("the hog's strike knocks the hero back", "HogImpact" in states)
check("and hurts it by the hog's damage", comp(last, "Hero", "Player")[1]["baseProperties"]["health"]
      == comp(first, "Hero", "Player")[1]["baseProperties"]["health"] - comp(first, "Enemies/Hog", "HogAI")[1]["baseProperties"]["damage"])
for path, kind, state in [("Enemies/SwordFighter1", "MeleeAI", "Idle"), ("Enemies/Archer", "RangeAI", "Idle"),
                          ("Enemies/Exploder", "ExplodeAI", "Spawn")]:
    o, f = comp(last, path, kind)
    check(path + " waits out of range", f["state"] == state and o["position"] == comp(first, path, kind)[0]["position"])
check("the spawned enemies are listed for the hero's aim",
      len(comp(last, "GameManager", "GameManager")[1]["spawnedEnemies"]) == 4)
check("no errors in the debug log", not [l for l in last["log"] if "rror" in l])
done()
PY
