#!/usr/bin/env bash
# RiverCrossing solved start to finish by a scripted hero using only the stick, the HUD's buttons
# and the attack key: the wave zone fought by the closed-loop fighter of wave_bot.py, then the
# boat ride from its dock across the deep water (a two-second landing fade sets the hero ashore
# at one second and brings the HUD back at two), the swinging blade let swing out from its plate,
# and the walk up to the checkpoint's win panel. A second hero wades into the river instead: the
# water drowns him before the far bank and the lose panel's respawn sets him on the south bank.
source "$(dirname "$0")/../../e2e.sh" "$@"
helpers=$(cd "$root/tests/game" && pwd)
cd "$tmp"
PYTHONPATH="$helpers:$helpers/events:$PYTHONPATH" python3 - "$game" <<'PY'
import sys
from scripted_hero import RUN, Script, run
from wave_bot import Bot, fields
game = sys.argv[1]
bot = Bot(game, ["--content", "content", "--data-dir", "data", "--scene", "RiverCrossing", "--seed", "1",
                 "--clock", "2026-03-01T10:00:00"])
frame = 30
while frame < 20000:
    v = bot.view(bot.run(frame))
    zone = v["objects"]["WaveZone"]
    if not zone["active"] and v["hero"][2] > 24:
        break
    step = bot.fight(frame, v) if fields(zone, "WaveEvent")["triggered"] else None
    if step is None:  # north into the zone, then against its blocker until the waves are done
        bot.axes(frame, 0, 1)
        bot.axes(frame + 30, 0, 0)
        step = 30
    frame += step
H, V = "Horizontal", "Vertical"
s = Script(start=frame + 5)
s.entries = list(bot.inputs)
s.walk(H, -v["hero"][0]).walk(V, 45 - v["hero"][2]).walk(H, -9).mark("dock").walk(V, 3).mark("board").wait(260)
s.mark("ashore").walk(V, 2).walk(H, 14).walk(V, 3.5).mark("plate").wait(200).walk(V, 16).mark("end")
d = run(game, "RiverCrossing", s, dump_every=5)
m = s.marks
hero = lambda f=None: d.obj("Hero", f)
riding = [f for f in sorted(d.at) if hero(f)["path"] != "Hero"]
fading = [f for f in sorted(d.at) if d.active("Canvas/FadeInFadeOut", f)]
d.check("the level stays loaded", all(x["scene"] == "RiverCrossing" for x in d.at.values()))
d.check("the wave zone was fought to its end", not d.active("WaveZone", m["dock"]))
d.check("boarding seats the hero on the boat with the HUD hidden", riding
        and hero(riding[0])["path"] == "BoatRide/Boat/Seat/Hero" and not d.active("Canvas/GameUI", riding[0]))
d.check("the boat sails across", d.obj("BoatRide/Boat", riding[-1])["position"][2] > 56)
d.check("the boat stopped at the landing", fading and d.obj("BoatRide/Boat", fading[0])["position"]
        == d.obj("BoatRide/Boat")["position"])
landing = fading[0]  # within five frames after the hero reached the landing
d.check("still aboard just before the first second", abs(hero(landing + 55)["position"][2] - 62.5) > 1)
d.check("set ashore at one second", hero(landing + 60)["position"] == [-9.0, 0.0, 62.5] and hero(landing + 60)["path"] == "Hero")
d.check("the HUD returns at two seconds", not d.active("Canvas/GameUI", landing + 115) and d.active("Canvas/GameUI", landing + 120)
        and not d.active("Canvas/FadeInFadeOut", landing + 120))
d.check("the blade's plate set it swinging, and the hero waited it out", d.param("Hazards/SwingBlade", "State", m["plate"]) == 1
        and hero(m["plate"] + 10)["position"][2] < 69)
d.check("the hero never drowned nor fell to the blade", all(d.fields("Hero", "Player", f)["state"] != "Dead" for f in d.at))
d.check("the checkpoint's win panel", d.active("Canvas/WinUI"))

w = Script(start=s.marks["dock"] - round(9 / RUN) - 2)  # the same hero, from the clearing's way out
w.entries = [e for e in s.entries if e["frame"] < w.frame]
w.walk(V, 10).mark("wade").wait(200).click("Canvas/LoseUI/RespawnButton").mark("respawn")
d = run(game, "RiverCrossing", w)
m = w.marks
gm = lambda f=None: d.fields("GameManager", "GameManager", f)
d.check("wading in, the river drowns the hero before the far bank", d.fields("Hero", "Player", m["wade"])["state"] == "Dead"
        and max(d.obj("Hero", f)["position"][2] for f in d.at) < 52)
d.check("the river keeps its respawn point on the south bank", gm(m["wade"])["deadByTrap"]
        and gm(m["wade"])["playerRespawnPoint"] == [-4, 0, 46])
d.check("the respawn sets him there, alive", d.fields("Hero", "Player")["state"] == "Idle"
        and d.obj("Hero")["position"] == [-4, 0, 46])
sys.exit(1 if d.failures else 0)
PY
