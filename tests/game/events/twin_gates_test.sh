#!/usr/bin/env bash
# TwinGates solved start to finish by a scripted hero using only the stick, the HUD's buttons and
# the attack key: two levers light the first door's sockets and it opens for good, arming the
# camera shot of the second; a stone pushed onto a plate and a third lever hold the second open;
# the camera turns it armed lead to the checkpoint's win panel.
source "$(dirname "$0")/../../e2e.sh" "$@"
helpers=$(cd "$root/tests/game" && pwd)
cd "$tmp"
PYTHONPATH="$helpers:$PYTHONPATH" python3 - "$game" <<'PY'
import sys
from scripted_hero import Script, run, PULL
H, V = "Horizontal", "Vertical"
s = Script()
s.walk(V, 8).walk(H, -6.8).mark("leverA1").key("Space", 60)
s.walk(H, 13.6).mark("leverA2").key("Space", 200).mark("doorA")
s.walk(H, -6.8).walk(V, 17).mark("shotB").wait(110)
s.walk(H, 6).walk(V, 3).wait(15).mark("stone").click("Canvas/GameUI/PullButton")
s.walk(V, 8, PULL).click("Canvas/GameUI/ReleaseBlockButton").mark("plate")
s.walk(H, -12.8).mark("leverB1").key("Space", 200).mark("doorB")
s.walk(H, 6.8).walk(V, 12).mark("turn").walk(V, 20).mark("end")
d = run(sys.argv[1], "TwinGates", s)
m = s.marks
received = lambda path, f=None: d.fields(path, "BlockReceiver", f)["received"]
d.check("the level stays loaded", all(x["scene"] == "TwinGates" for x in d.at.values()))
d.check("no context button before one is offered",
        not any(d.active("Canvas/GameUI/" + b, 10) for b in ("PullButton", "ReleaseBlockButton", "PutStickButton")))
d.check("one lever lights one socket; the door waits for both", received("SocketA1", m["leverA2"])
        and not received("SocketA2", m["leverA2"]) and d.param("DoorA", "Amount", m["leverA2"]) == 0)
d.check("both lit: the first door opens", d.param("DoorA", "Amount", m["doorA"]) > 0.95)
d.check("open for good", d.param("DoorA", "Amount") > 0.99)
d.check("the open door armed the shot of the second", not d.active("ShotB", 10) and d.active("ShotB", m["doorA"]))
d.check("the shot ran once", not d.active("ShotB", m["stone"]))
d.check("the stone pushed onto the plate lights its socket", d.fields("PlateB", "SingleBlockEvent", m["leverB1"])["received"]
        and received("SocketB2", m["leverB1"]) and d.param("DoorB", "Amount", m["leverB1"]) == 0)
d.check("with the lever's socket the second door opens", received("SocketB1", m["doorB"])
        and d.param("DoorB", "Amount", m["doorB"]) > 0.95)
d.check("the open second door armed the camera turn", not d.active("TurnLeft", 10) and d.active("TurnLeft", m["doorB"]))
d.check("the turns ran: the way back closed", not d.active("TurnLeft") and not d.active("TurnBack") and d.active("BlockerB"))
d.check("the checkpoint's win panel", d.active("Canvas/WinUI"))
sys.exit(1 if d.failures else 0)
PY
