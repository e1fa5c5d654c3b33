#!/usr/bin/env bash
# End-to-end run of a story level's wave zone, headless: the scripted hero of wave_bot.py walks
# north into the zone, whose blocker closes the way; between fights it keeps pushing north
# against the blocker, which holds until the last enemy of the last wave is dead; then the zone
# fades out with its blocker and the hero walks on past where it stood, to the level's checkpoint.
# Arguments: the game, the source folder, the level, the zone's object, the blocker's z, waves,
# for a level whose way on is no straight walk (a river to cross) the z where the walk ends ("-"
# for none), and the x of the way on past the blocker (0 unless given).
source "$(dirname "$0")/../../e2e.sh" "$@"
level=$3
zone=$4
blocker_z=$5
waves=$6
stop_z=${7:-}
[ "$stop_z" = - ] && stop_z=
way_x=${8:-0}
cd "$tmp"
PYTHONPATH="$root/tests/game/events:$PYTHONPATH" python3 - "$game" "$level" "$zone" "$blocker_z" "$waves" "$stop_z" "$way_x" <<'PY'
import sys
from wave_bot import Bot, Checks, fields

game, level, ZONE = sys.argv[1], sys.argv[2], sys.argv[3]
BLOCKER_Z, WAVES = float(sys.argv[4]), int(sys.argv[5])  # the blocker's middle; it is one unit thick
STOP_Z = float(sys.argv[6]) if sys.argv[6] else None
WAY_X = float(sys.argv[7])
bot = Bot(game, ["--content", "content", "--data-dir", "data", "--scene", level, "--seed", "5",
                        "--clock", "2026-03-01T10:00:00"])
frame, history, pushes, ended_at = 30, [], 0, None
while frame < 20000:
    snap = bot.run(frame)
    v = bot.view(snap)
    zone_object = v["objects"][ZONE]
    zone = fields(zone_object, "WaveEvent")
    v.update(frame=frame, zone=zone, zoneActive=zone_object["active"],
             blocker=v["objects"][ZONE + "/Blocker"]["activeInHierarchy"])
    history.append(v)
    if ended_at is None and not v["zoneActive"]:
        ended_at = frame
    checkpoint = fields(v["objects"]["CheckPoint"], "CheckPoint")
    if checkpoint["levelDone"] or (STOP_Z is not None and ended_at is not None and v["hero"][2] > STOP_Z):
        break
    step = bot.fight(frame, v) if zone["triggered"] else None
    if step is None:
        # North, into the zone and then against its blocker; once it is gone, over to the way
        # on and along it to the checkpoint.
        h = 0 if ended_at is None or abs(v["hero"][0] - WAY_X) < 0.5 else (-1 if v["hero"][0] > WAY_X else 1)
        bot.axes(frame, h, 1)
        bot.axes(frame + 30, 0, 0)
        pushes += zone["triggered"] and v["zoneActive"]
        step = 30
    frame += step

check = Checks()
fought = [v for v in history if v["zone"]["triggered"] and v["zoneActive"]]
check("the hero walked into the zone", bool(fought))
check("its blocker closed the way", all(v["blocker"] for v in fought))
check("the hero pushed against it between waves (%d times)" % pushes, pushes >= 2)
check("and never got past it while the zone ran (%.2f)" % max(v["hero"][2] for v in fought),
      max(v["hero"][2] for v in fought) < BLOCKER_Z - 0.5)
check("all %d waves were fought" % WAVES, fought and fought[-1]["zone"]["waveIndex"] >= WAVES)
check("the zone ended and switched off with its blocker", ended_at is not None)
check("then the hero walked on past it (%.2f)" % max(v["hero"][2] for v in history),
      max(v["hero"][2] for v in history) > BLOCKER_Z + 4)
if STOP_Z is None:
    check("and won the level at its checkpoint (%d stars)" % checkpoint["starCount"], checkpoint["levelDone"])
check("the hero lived through it", all(v["player"]["state"] != "Dead" for v in history))
check("no errors in the debug log", not [l for l in snap["log"] if "rror" in l])
sys.exit(1 if check.failures else 0)
PY
