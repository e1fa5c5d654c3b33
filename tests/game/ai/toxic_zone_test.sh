#!/usr/bin/env bash
# The NatSayar shrine's totems, headless, left to their rhythm (3 s of poison, 3 s without, a
# pulse every half second while on): a burn's last pulse falls on the frame its area goes off.
# The area must take that pulse with it, and each new burn must strike only a full half second
# after it began, never at once.
source "$(dirname "$0")/../../e2e.sh" "$@"
cd "$tmp"
"$game" --headless --content content --data-dir data --scene NatSayarShrine --frames 1300 --seed 1 \
    --clock 2026-03-01T10:00:00 --dump out.json --dump-every 5 >/dev/null 2>&1 || { echo "FAILED: the run"; exit 1; }
python3 - <<'PY'
import json
from e2e import check, done
snaps = json.load(open("out.json"))
def state(s, path):
    o = next(o for o in s["objects"] if o["path"] == path)
    return o["active"], o["activeInHierarchy"]
area = [state(s, "Totem1/Toxic")[0] for s in snaps]
pulse = [state(s, "Totem1/Toxic/Poison") for s in snaps]
starts = [i for i in range(1, len(snaps)) if area[i] and not area[i - 1]]
check("the poison burns again and again (%d times)" % len(starts), len(starts) >= 3)
check("a pulse ends with its burn: none stays switched on under an area that is off",
      not any(p[0] for a, p in zip(area, pulse) if not a))
check("each burn strikes a full half second after it began, not at once",
      all(not pulse[i + k][1] for i in starts for k in range(0, 5) if i + k < len(snaps)))
check("and then it pulses", all(any(pulse[i + k][1] for k in range(5, 9)) for i in starts if i + 9 < len(snaps)))
done()
PY
