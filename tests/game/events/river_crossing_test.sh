#!/usr/bin/env bash
# RiverCrossing solved start to finish by a scripted hero using only the stick, the HUD's buttons
# and the attack key: the wave zone fought by the closed-loop fighter of wave_bot.py, then the
# boat ride from its dock across the deep water (a two-second landing fade sets the hero ashore
# at one second and brings the HUD back at two), and the walk to the checkpoint's win panel.
source "$(dirname "$0")/../../e2e.sh" "$@"
helpers=$(cd "$root/tests/game" && pwd)
cd "$tmp"
PYTHONPATH="$helpers:$helpers/events:$PYTHONPATH" python3 - "$game" <<'PY'
import sys
from scripted_hero import Script, run
from wave_bot import Bot, fields
game = sys.argv[1]
bot = Bot(game, ["--content", "content", "--data-dir", "data", "--scene", "RiverCrossing", "--seed", "1",
                 "--clock", "2026-03-01T10:00:00"])
frame = 30
while frame < 20000:
    v = bot.view(bot.run(frame))
    zone = v["objects"]["WaveZone"]
    if not zone["active"] and v["hero"][2] > 13:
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
s.walk(H, -v["hero"][0]).walk(V, 22.5 - v["hero"][2]).mark("dock").walk(H, -9).mark("board").wait(260).mark("ashore")
s.walk(H, 9).walk(V, 20).mark("end")
d = run(game, "RiverCrossing", s, dump_every=5)
m = s.marks
hero = lambda f=None: d.obj("Hero", f)
riding = [f for f in sorted(d.at) if hero(f)["path"] != "Hero"]
fading = [f for f in sorted(d.at) if d.active("Canvas/FadeInFadeOut", f)]
d.check("the level stays loaded", all(x["scene"] == "RiverCrossing" for x in d.at.values()))
d.check("the wave zone was fought to its end", not d.active("WaveZone", m["dock"]))
d.check("boarding seats the hero on the boat with the HUD hidden", riding
        and hero(riding[0])["path"] == "BoatRide/Boat/Seat/Hero" and not d.active("Canvas/GameUI", riding[0]))
d.check("the boat sails across", d.obj("BoatRide/Boat", riding[-1])["position"][2] > 31)
d.check("the boat stopped at the landing", fading and d.obj("BoatRide/Boat", fading[0])["position"]
        == d.obj("BoatRide/Boat")["position"])
landing = fading[0]  # within five frames after the hero reached the landing
d.check("still aboard just before the first second", abs(hero(landing + 55)["position"][2] - 37.5) > 1)
d.check("set ashore at one second", hero(landing + 60)["position"] == [-9.0, 0.0, 37.5] and hero(landing + 60)["path"] == "Hero")
d.check("the HUD returns at two seconds", not d.active("Canvas/GameUI", landing + 115) and d.active("Canvas/GameUI", landing + 120)
        and not d.active("Canvas/FadeInFadeOut", landing + 120))
d.check("the hero never drowned", all(d.fields("Hero", "Player", f)["state"] != "Dead" for f in d.at))
d.check("the checkpoint's win panel", d.active("Canvas/WinUI"))
sys.exit(1 if d.failures else 0)
PY
