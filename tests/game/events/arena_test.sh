#!/usr/bin/env bash
# End-to-end run of the challenge arena, headless, from a fresh save: the start screen, the main
# menu's challenge button, then at least six waves fought by a scripted hero who presses only what
# a player can (the axes, the Space key, the HUD's potion button), the exit gate after the third
# and the sixth wave, the walk out through it, and the save file read back with halvex-save.
#
# The hero is steered in closed loop by replaying: a headless run is a pure function of its
# inputs, so the script runs the game to a frame, reads where everyone stands, decides what a
# player would press for the next moment (a swing at the nearest enemy when it is within reach,
# else a run toward it; a potion when hurt; out through the gate once it opens after the sixth
# wave) and runs again from the start with that added.
set -u
game=$1
root=$2
save_tool=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/content" "$tmp/content"
cd "$tmp"
python3 - "$game" "$save_tool" <<'PY'
import json, math, subprocess, sys

game, save_tool = sys.argv[1], sys.argv[2]
LIMIT = 20000       # frames at most
ENEMY_KINDS = ("MeleeAI", "RangeAI", "HogAI", "ExplodeAI")
REACH = 2.2         # the sword's reach, about, centre to centre
SPEED = 6.0         # the hero's run on the ground, world units per second
SWING = 45          # frames given to one swing (its clip lasts 36)

# The menu part: the start screen's play button, then the main menu's challenge button.
inputs = [{"frame": 180, "click": "Canvas/MainMenuUI/PlayButton"},
          {"frame": 300, "click": "Canvas/MainMenuUI/Menu/Buttons/ChallengeButton"}]

def run(frames):
    json.dump(inputs, open("arena.input.json", "w"))
    subprocess.run([game, "--headless", "--content", "content", "--data-dir", "data", "--frames", str(frames),
                    "--seed", "3", "--clock", "2026-03-01T10:00:00", "--input", "arena.input.json",
                    "--dump", "arena.out.json"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return json.load(open("arena.out.json"))

def fields(o, kind):
    return next((c["fields"] for c in o["components"] if c["type"] == kind), None)

def view(s):
    """What a player sees: the hero, the live enemies, the wave and the gate."""
    objs = {o["path"]: o for o in s["objects"]}
    if s["scene"] != "Wave Terrain" or "Hero" not in objs:
        return None
    enemies = []
    for o in s["objects"]:
        f = next((c["fields"] for c in o["components"] if c["type"] in ENEMY_KINDS), None)
        if f and o["name"].startswith("Enemy") and f["state"] != "Dead" and f["baseProperties"]["health"] > 0:
            enemies.append(o["position"])
    arena = fields(objs["Arena"], "ArenaWave")
    return {"hero": objs["Hero"]["position"], "player": fields(objs["Hero"], "Player"), "enemies": enemies,
            "wave": arena["waveIndex"], "gate": objs["ExitGate"]["active"]}

def dist(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])

def move(frame, a, b, frames):
    """Runs from a toward b for `frames`, then lets go of the stick."""
    dx, dz = b[0] - a[0], b[2] - a[2]
    n = max(abs(dx), abs(dz)) or 1
    inputs.extend([{"frame": frame, "axis": "Horizontal", "value": round(dx / n, 3)},
                   {"frame": frame, "axis": "Vertical", "value": round(dz / n, 3)},
                   {"frame": frame + frames, "axis": "Horizontal", "value": 0},
                   {"frame": frame + frames, "axis": "Vertical", "value": 0}])

frame, history, exiting = 400, [], False
while frame < LIMIT:
    snap = run(frame)
    if snap["scene"] == "MainMenu" and exiting:
        break
    v = view(snap)
    step = 60
    if v is None:
        pass
    elif v["gate"] and v["wave"] >= 7:
        # Out through the gate: to the passage's mouth, then south into it.
        mouth = [0, 0, -12.5]
        t = int(dist(v["hero"], mouth) / SPEED * 60) + 10
        move(frame, v["hero"], mouth, t)
        move(frame + t, mouth, [0, 0, -20], 120)
        step, exiting = t + 120, True
    elif (v["player"]["baseProperties"]["health"] < 0.4 * v["player"]["cProps"]["maxHealth"]
          and v["player"]["cProps"]["healthPortionAmount"] > 0):
        inputs.append({"frame": frame, "click": "Canvas/GameUI/HealthPotionButton"})
        step = 10
    elif v["enemies"]:
        near = min(v["enemies"], key=lambda e: dist(e, v["hero"]))
        d = dist(near, v["hero"])
        if d > REACH:
            step = max(4, min(45, int((d - REACH + 0.5) / SPEED * 60)))
            move(frame, v["hero"], near, step)
        else:
            inputs.extend([{"frame": frame, "key": "Space", "down": True}, {"frame": frame + 2, "key": "Space", "down": False}])
            step = SWING
    if v:
        history.append(dict(v, frame=frame))
    frame += step

failures = 0
def check(name, ok):
    global failures
    print(("ok: " if ok else "FAILED: ") + name)
    failures += not ok

print("decisions:", len(history), "frames:", frame)
check("the challenge button opens the arena", bool(history))
if history:
    waves_done = max(v["wave"] for v in history) - 1
    check("at least six waves were fought (%d)" % waves_done, waves_done >= 6)
    shown = sorted({v["wave"] - 1 for v in history if v["gate"]})
    check("the gate shows after waves 3 and 6 and only then (%s)" % shown, shown == [3, 6])
    check("the hero lived through it", all(v["player"]["state"] != "Dead" for v in history))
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
sys.exit(1 if failures else 0)
PY
