#!/usr/bin/env bash
# One level played along its route (content/autoplay/<level>.json) by scripts/autoplay from a
# fresh save, with player inputs only; the level must be won with at least one star. The
# driver's line (stars, time, the hero's health at the end) is printed with a "route:" prefix so
# scripts/test can list every level's result. The input file it wrote is then replayed alone and
# must reach the same win, so the play is the inputs and nothing else.
source "$(dirname "$0")/../../e2e.sh" "$@"
level=$3
cd "$tmp"
line=$("$root/scripts/autoplay" "$game" content data "$root/content/autoplay/$level.json" play.json)
status=$?
echo "route: $line"
[ $status -eq 0 ] || exit 1
frames=$(echo "$line" | sed -n 's/.*frames \([0-9]*\).*/\1/p')
"$game" --headless --content content --data-dir replay --scene "$level" --seed 1 --clock 2026-03-01T10:00:00 \
  --frames "$frames" --input play.json --dump end.json >/dev/null 2>&1 || { echo "FAILED: the replay did not run"; exit 1; }
python3 - <<'PY'
import json, sys
objs = {o["path"]: o for o in json.load(open("end.json"))["objects"]}
won = objs["Canvas/WinUI"]["activeInHierarchy"]
print(("ok: " if won else "FAILED: ") + "the input file alone wins the level again")
sys.exit(0 if won else 1)
PY
