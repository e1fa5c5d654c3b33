#!/usr/bin/env bash
# End-to-end run of the challenge arena, headless, from a fresh save: the start screen, the main
# menu's challenge button, then at least six waves fought by the scripted hero of wave_bot.py
# (axes, Space and the HUD's potion button only), the exit gate after the third and the sixth
# wave, the walk out through it, and the save file read back with halvex-save.
E2E_CONTENT=none source "$(dirname "$0")/../../e2e.sh" "$@"
save_tool=$3
e2e_content "$tmp/content" shipped
cd "$tmp"
PYTHONPATH="$root/tests/game/events:$PYTHONPATH" python3 - "$game" "$save_tool" <<'PY'
import json, subprocess, sys
from wave_bot import Bot, Checks, SPEED, dist, fields

game, save_tool = sys.argv[1], sys.argv[2]
bot = Bot(game, ["--content", "content", "--data-dir", "data", "--seed", "3", "--clock", "2026-03-01T10:00:00"],
          [{"frame": 180, "click": "Canvas/MainMenuUI/PlayButton"},
           {"frame": 300, "click": "Canvas/MainMenuUI/Menu/Buttons/ChallengeButton"}])

frame, history, exiting = 400, [], False
while frame < 20000:
    snap = bot.run(frame)
    if snap["scene"] == "MainMenu" and exiting:
        break
    step = 60
    if snap["scene"] == "Wave Terrain":
        v = bot.view(snap)
        arena = fields(v["objects"]["Arena"], "ArenaWave")
        v.update(frame=frame, wave=arena["waveIndex"], gate=v["objects"]["ExitGate"]["active"],
                 parked=sum(p.startswith("ObjectCaches/") and p.count("/") == 1 for p in v["objects"]))
        history.append(v)
        if v["gate"] and v["wave"] >= 7:
            # Out through the gate: to the passage's mouth, then north into it.
            mouth = [0, 0, 12.5]
            t = int(dist(v["hero"], mouth) / SPEED * 60) + 10
            bot.move(frame, v["hero"], mouth, t)
            bot.move(frame + t, mouth, [0, 0, 20], 120)
            step, exiting = t + 120, True
        else:
            step = bot.fight(frame, v) or 60
    frame += step

check = Checks()
print("decisions:", len(history), "frames:", frame)
check("the challenge button opens the arena", bool(history))
if history:
    waves_done = max(v["wave"] for v in history) - 1
    check("at least six waves were fought (%d)" % waves_done, waves_done >= 6)
    shown = sorted({v["wave"] - 1 for v in history if v["gate"]})
    check("the gate shows after waves 3 and 6 and only then (%s)" % shown, shown == [3, 6])
    check("the hero lived through it", all(v["player"]["state"] != "Dead" for v in history))
    first = max(v["parked"] for v in history if v["wave"] <= 3)
    check("taken coins and spent arrows are used again: no more parked after six waves than after the first "
          "three, but for a few (%d, %d)" % (history[-1]["parked"], first), history[-1]["parked"] <= first + 5)
    coins = history[-1]["player"]["cProps"]["coin"]
    check("coins were picked up in the arena (%d)" % coins, coins > history[0]["player"]["cProps"]["coin"])
    check("leaving through the gate returns to the main menu", snap["scene"] == "MainMenu")
    saved = json.loads(subprocess.run([save_tool, "dump", "data/halvex.QK"], check=True,
                                      capture_output=True, text=True).stdout)
    props = next(o for o in saved["objects"] if o.get("class", "").endswith("Player+CharacterProperties"))
    saved_coins = next(m for m in props["members"] if m["name"] == "coin")["value"]
    dm = next(fields(o, "DataManager") for o in snap["objects"] if fields(o, "DataManager"))
    check("the save file keeps the coins earned (%d, %d in play)" % (saved_coins, dm["data"]["playerProperties"]["coin"]),
          saved_coins >= coins and saved_coins == dm["data"]["playerProperties"]["coin"])
    check("no errors in the debug log", not [l for l in snap["log"] if "rror" in l])
sys.exit(1 if check.failures else 0)
PY
