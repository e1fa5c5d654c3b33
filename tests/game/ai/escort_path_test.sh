#!/usr/bin/env bash
# EscortPath solved start to finish by a scripted hero using only the stick, the HUD's buttons and
# the attack key: the companion's offer accepted, the exploder and the charging hog fought on the
# way while she follows, the two of them at the shrine win her challenge, the reward claimed, and
# the checkpoint's win panel.
source "$(dirname "$0")/../../e2e.sh" "$@"
helpers=$(cd "$root/tests/game" && pwd)
cd "$tmp"
PYTHONPATH="$helpers:$PYTHONPATH" python3 - "$game" <<'PY'
import math, sys
from scripted_hero import Script, run
V = "Vertical"
s = Script()
s.walk(V, 3).wait(10).mark("offer").wait(10).click("Canvas/GameUI/GirlUI/AcceptButton", 30)
s.walk(V, 10).wait(60).walk(V, 8).mark("exploder")
for _ in range(8):
    s.key("Space", 40)
s.walk(V, 10).wait(60).walk(V, 10).mark("hog")
for _ in range(14):
    s.key("Space", 40)
s.walk(V, 15).wait(90).walk(V, 10).wait(60).walk(V, 17).mark("shrine").wait(240).mark("claim")
s.click("Canvas/GirlUIComplete/ClaimButton", 30).walk(V, 9).mark("end")
d = run(sys.argv[1], "EscortPath", s)
m = s.marks
girl = lambda f=None: d.fields("Girl", "GirlAI", f)
hero = lambda f=None: d.fields("Hero", "Player", f)
d.check("the level stays loaded", all(x["scene"] == "EscortPath" for x in d.at.values()))
d.check("no offer away from her", not d.active("Canvas/GameUI/GirlUI", 10))
d.check("her offer at the start", d.active("Canvas/GameUI/GirlUI", m["offer"]))
d.check("accepted: the start switches off and she follows", not d.active("GirlStart", m["offer"] + 40)
        and girl(m["offer"] + 40)["AiActivate"] and d.obj("Girl", m["hog"])["position"][2] > 10)
d.check("the exploder is gone", d.ever(lambda f: "Enemies/Exploder" not in [o["path"] for o in d.snap(f)["objects"]],
                                       m["exploder"], m["hog"]))
d.check("the hog is slain", d.ever(lambda f: d.fields("Enemies/Hog", "HogAI", f)["state"] == "Dead", m["hog"], m["hog"] + 600))
d.check("she keeps close to the hero", all(
    math.dist(d.obj("Girl", f)["position"], d.obj("Hero", f)["position"]) < 12 for f in range(m["hog"] + 600, m["shrine"], 50)))
d.check("the two at the shrine win her challenge", d.ever(lambda f: girl(f)["victory"], m["shrine"], m["shrine"] + 200)
        and not d.active("GirlFinish", m["claim"]))
shown = m["claim"] - 10  # the last snapshot before the claim
d.check("her reward shows", d.active("Canvas/GirlUIComplete", shown)
        and d.fields("Canvas/GirlUIComplete/Reward", "Text", shown)["text"] == "300")
d.check("the claim adds it to the coins", hero(m["claim"] + 20)["cProps"]["coin"] == hero(shown)["cProps"]["coin"] + 300
        and not d.active("Canvas/GirlUIComplete", m["claim"] + 20) and d.active("Canvas/GameUI", m["claim"] + 20))
d.check("no failure notice", not d.ever(lambda f: d.active("Canvas/GameUI/ChallengeFailedUI", f), 0, m["end"]))
d.check("the checkpoint's win panel", d.active("Canvas/WinUI"))
sys.exit(1 if d.failures else 0)
PY
