#!/usr/bin/env bash
# End-to-end runs of the effects: in the first level ten hits on a sword fighter and a level-up,
# on EscortPath an exploder's blast. Each hit shows a spark and a damage number that rises and
# fades; the level-up ring and the blast show too; a few seconds later none of them is left in
# the scene.
source "$(dirname "$0")/../../e2e.sh" "$@"
python3 - >"$tmp/input.json" <<'PY'
import json
hits = [{"frame": 30 + 10 * i, "call": "Enemies/SwordFighter1", "method": "TakeDamage", "arg": 5} for i in range(10)]
print(json.dumps(hits + [{"frame": 130, "call": "Hero", "method": "CollectExp", "arg": 11}]))
PY
echo '[{"frame": 150, "call": "Enemies/Exploder", "method": "ExitDamageEvent"}]' >"$tmp/blast.json"
cd "$tmp"
for run in "TrainingGround input" "EscortPath blast"; do
  set -- $run
  "$game" --headless --content content --data-dir "data-$2" --scene "$1" --frames 400 --seed 1 \
    --clock 2026-03-01T10:00:00 --input "$2.json" --dump "$2-out.json" --dump-every 5 >/dev/null 2>&1 \
    || { echo "FAILED: run $1"; exit 1; }
done
python3 - input-out.json blast-out.json <<'PY'
import json, sys
runs = [{s["frame"]: s for s in json.load(open(path))} for path in sys.argv[1:]]
at, blast = runs
from e2e import check, done
def copies(frame, name, run=at):
    return [o for o in run[frame]["objects"] if o["name"] == name + "(Clone)"]
check("a hit shows a spark and a damage number", copies(35, "HitEffect") and copies(35, "DamageText"))
# Copies are listed oldest first: the first number is the first hit's until it is gone.
first = lambda f: copies(f, "DamageText")[0]
alpha = lambda f: next(c for o in at[f]["objects"] if o["path"] == first(f)["path"] + "/Label"
                       for c in o["components"] if c["type"] == "TextMesh")["fields"]["color"]
check("the number rises", first(65)["position"][1] > first(35)["position"][1] + 0.5)
check("and fades", alpha(65) != alpha(35))
check("the level-up ring shows", copies(135, "LevelUp"))
check("the blast shows", copies(155, "Explosion", blast))
left = [o["path"] for run in runs for o in run[400]["objects"] if o["name"].endswith("(Clone)")
        and o["name"].split("(")[0] in ("HitEffect", "DamageText", "LevelUp", "Explosion")]
check("after ten hits, a level-up and a blast no effect is left: " + ", ".join(left), not left)
done()
PY
