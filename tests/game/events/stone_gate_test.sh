#!/usr/bin/env bash
# StoneGate solved start to finish by a scripted hero using only the stick, the HUD's buttons and
# the attack key: the elder's talk and the sage's, the stone into its slot holding the first door,
# a stone and the hero on the plate pair for the second, the gate handle for the third, the stick
# from the Tagi hut into the two-leaf door, the camera turns, and the checkpoint's win panel. Then
# the pull button as a player running against a stone sees it.
source "$(dirname "$0")/../../e2e.sh" "$@"
helpers=$(cd "$root/tests/game" && pwd)
cd "$tmp"
PYTHONPATH="$helpers:$PYTHONPATH" python3 - "$game" <<'PY'
import sys
from scripted_hero import Script, run, PULL
H, V = "Horizontal", "Vertical"
s = Script()
s.walk(V, 2.1).mark("talk").wait(20)
for _ in range(3):
    s.click("Canvas/OneTimeTalk/NextButton")
s.walk(H, -8).mark("sage").wait(20)
for _ in range(2):
    s.click("Canvas/NatInformation/NextButton")
s.walk(H, 13).walk(V, 3).wait(15).mark("stone1").click("Canvas/GameUI/PullButton")
s.walk(V, 6.9, PULL).mark("placed").wait(60)
s.walk(H, -6).walk(V, 8).mark("door1")
s.walk(H, -6).mark("stone2").click("Canvas/GameUI/PullButton")
s.walk(V, 6, PULL).click("Canvas/GameUI/ReleaseBlockButton")
s.walk(H, 11).walk(V, 1.6).mark("pair").wait(100)
s.walk(H, -5).walk(V, 6).mark("door2").wait(110)
s.walk(V, 4).walk(H, -4.6).mark("lever").key("Space", 230)
s.walk(H, 4.6).walk(V, 12).mark("door3")
s.walk(V, 2).walk(H, 8).mark("hut").click("Canvas/GameUI/EnterTagiRoomButton")
s.walk(H, 7).walk(V, 7).mark("stick").walk(H, -7).mark("exit").click("Canvas/GameUI/ExitTagiRoomButton")
s.walk(H, -6).walk(V, 5).wait(120).walk(V, 1.5).wait(20).mark("twodoor").click("Canvas/GameUI/PutStickButton", 180)
s.walk(V, 11).mark("end")
d = run(sys.argv[1], "StoneGate", s)
m = s.marks
hud = "Canvas/GameUI/"
d.check("the level stays loaded", all(x["scene"] == "StoneGate" for x in d.at.values()))
d.check("no context button before one is offered",
        not any(d.active(hud + b, 10) for b in ("PullButton", "EnterTagiRoomButton", "ExitTagiRoomButton", "PutStickButton")))
d.check("the elder's talk opens over a hidden HUD", d.active("Canvas/OneTimeTalk", m["talk"] + 10) and not d.active(hud[:-1], m["talk"] + 10))
d.check("three nexts close it for good", not d.active("ElderTalk", m["sage"]) and not d.active("Canvas/OneTimeTalk", m["sage"]))
d.check("the sage's talk is read to its end", d.fields("Sage", "NetEvent", m["sage"] + 45)["done"]
        and not d.active("Canvas/NatInformation", m["sage"] + 45))
d.check("the pull button is offered at the stone", d.ever(lambda f: d.active(hud + "PullButton", f), m["stone1"] - 10, m["stone1"]))
d.check("pulling the stone", d.fields("Hero", "Player", m["stone1"] + 30)["state"] == "Pulling")
d.check("the stone sits in its slot", not d.active("Stone1", m["door1"]) and d.active("Stone1Placed", m["door1"]))
d.check("its plate holds the first door open", d.fields("Plate1", "SingleBlockEvent", m["door1"])["received"]
        and d.param("Door1", "Blend", m["door1"]) > 0.95)
d.check("no pull button once the stone is placed", not d.active(hud + "PullButton", m["door1"]))
d.check("the plate pair opens the second door for good", d.param("Door2", "State", m["door2"]) == 1
        and d.param("Door2", "State") == 1)
d.check("the shot of the third door", not d.active("Door3Shot"))
d.check("the handle opens the third door", d.param("Door3", "State", m["door3"]) == 1)
d.check("inside the Tagi room under its own camera", d.obj("Hero", m["hut"] + 20)["position"][0] > 35
        and d.fields("TagiRoom/Camera/Lens", "Camera", m["hut"] + 20) is not None
        and d.obj("TagiRoom/Camera/Lens", m["hut"] + 20)["components"][0]["enabled"])
d.check("no way out before the stick", not d.active("TagiExit", m["hut"] + 20))
d.check("the stick is carried and the exit shows", d.fields("Hero", "Player", m["exit"])["hasStick"]
        and d.active("TagiExit", m["exit"]) and d.active(hud + "Stats/StickIcon", m["exit"]))
d.check("back outside, the entrance closed for good", d.obj("Hero", m["exit"] + 20)["position"][0] < 10
        and not d.active("TagiEntrance", m["exit"] + 20))
d.check("the put-stick button at the door", d.ever(lambda f: d.active(hud + "PutStickButton", f), m["twodoor"] - 20, m["twodoor"]))
d.check("the stick in the door opens its leaves", d.param("TwoDoor", "State", m["end"]) == 1
        and d.active("TwoDoor/Stick", m["end"]) and not d.fields("Hero", "Player", m["end"])["hasStick"])
d.check("the camera turns: the way back closed, both zones spent", d.active("BackBlocker")
        and not d.active("TurnRight") and not d.active("TurnBack"))
d.check("the checkpoint's win panel", d.active("Canvas/WinUI"))
sys.exit(1 if d.failures else 0)
PY
[ $? = 0 ] || exit 1

# Running against the first stone with the stick held: a pull is refused then, so no pull button
# is offered and F does nothing; let go, the button shows and F takes the stone.
PYTHONPATH="$helpers:$PYTHONPATH" python3 - "$game" <<'PY'
import sys
from scripted_hero import Script, run
H, V = "Horizontal", "Vertical"
s = Script()
s.walk(V, 2.1).wait(20)
for _ in range(3):
    s.click("Canvas/OneTimeTalk/NextButton")
s.walk(H, -8).wait(20)
for _ in range(2):
    s.click("Canvas/NatInformation/NextButton")
s.walk(H, 13.6)  # straight at the stone's middle, so that the hero does not slide off round it
s.entries.append({"frame": s.frame, "axis": V, "value": 1.0})
s.wait(45).mark("against").key("F", 15)
s.entries.append({"frame": s.frame, "axis": V, "value": 0.0})
s.wait(10).mark("still").key("F", 20).mark("pulled")
d = run(sys.argv[1], "StoneGate", s, dump_every=1)
m = s.marks
hud = "Canvas/GameUI/"
hero = lambda f: d.fields("Hero", "Player", f)
d.check("running against the stone, in its reach", hero(m["against"])["state"] == "Running"
        and d.fields("GameManager", "GameManager", m["against"])["cacheStoneOwl"] is not None)
d.check("no pull button while running", not d.ever(lambda f: d.active(hud + "PullButton", f), m["against"] - 20, m["against"] + 10))
d.check("and F does nothing", not d.ever(lambda f: hero(f)["state"] == "Pulling", m["against"], m["still"] - 1))
d.check("standing still, the pull button shows", d.active(hud + "PullButton", m["still"] - 1))
d.check("and F takes the stone", hero(m["pulled"])["state"] == "Pulling" and d.active(hud + "ReleaseBlockButton", m["pulled"])
        and d.obj("Stone1", m["pulled"])["path"] == "Hero/Stone1")
sys.exit(1 if d.failures else 0)
PY
