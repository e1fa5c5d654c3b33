#!/usr/bin/env bash
# End-to-end boss fights, headless, each from its trigger to its rewards, played by a hero who
# has spent upgrades (200 damage, 3000 health) through player inputs only: the stick, the sword
# key and HUD clicks (the crossbows through their HUD button, the win panel's menu button, which
# saves). fight_bot.py plays each fight from the dumps and records its inputs; the recording is
# then replayed with dumps for the checks, and each run's save file is read back with halvex-save.
source "$(dirname "$0")/../../e2e.sh" "$1" "$2"
save_tool=$3
here=$(cd "$(dirname "$0")" && pwd)
cd "$tmp"
fail=0
run() {  # scene bot name
    mkdir -p "$3"
    "$game" --headless --content content --data-dir "$3" --frames 2 --seed 1 >/dev/null 2>&1
    "$save_tool" dump "$3/halvex.QK" >"$3.start.json" || { echo "FAILED: no start save"; fail=1; return; }
    python3 "$here/fight_bot.py" veteran "$3.start.json"
    "$save_tool" write "$3.start.json" "$3/halvex.QK" >/dev/null || { echo "FAILED: veteran save"; fail=1; return; }
    cp -r "$3" "$3.bot"
    python3 "$here/fight_bot.py" "$2" "$game" "$PWD/content" "$PWD/$3.bot" "$PWD/$3.input.json" ||
        { echo "FAILED: the bot could not play $1"; fail=1; return; }
    local frames
    frames=$(python3 -c "import json, sys; print(max(e['frame'] for e in json.load(open(sys.argv[1]))) + 120)" "$3.input.json")
    "$game" --headless --content content --data-dir "$3" --scene "$1" --frames "$frames" --seed 1 \
        --clock 2026-03-01T10:00:00 --input "$3.input.json" --dump "$3.out.json" --dump-every 30 >/dev/null 2>&1 ||
        { echo "FAILED: run $1"; fail=1; return; }
    "$save_tool" dump "$3/halvex.QK" >"$3.save.json" || { echo "FAILED: no save after $1"; fail=1; }
}
run NatSayarShrine natsayar nat
run PayitPeak payit payit
[ $fail = 0 ] || exit 1

python3 - <<'PY'
import json, sys
from e2e import check, done
def load(name):
    snaps = json.load(open(name + ".out.json"))
    return snaps, [{o["path"]: o for o in s["objects"]} for s in snaps]
def f(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)["fields"] if o else None
def props(name):
    d = json.load(open(name + ".save.json"))
    p = next(o for o in d["objects"] if o.get("class", "").endswith("Player+CharacterProperties"))
    return {m["name"]: m["value"] for m in p["members"]}
def shown(objs, path):
    return path in objs and objs[path]["activeInHierarchy"]
def enabled(objs, path):
    return path in objs and next(c for c in objs[path]["components"] if c["type"] == "Camera")["enabled"]
def seen(frames, pred):
    return any(pred(o) for o in frames)

# --- NatSayar ---
snaps, frames = load("nat")
live = [o for o in frames if "NatSayar" in o]
boss = [f(o["NatSayar"], "NatSayarAI") for o in live]
check("the shrine gate plays the cut-scene without the HUD, then gives both back",
      seen(frames, lambda o: enabled(o, "IntroShot") and not enabled(o, "CameraRig/Lens") and not shown(o, "Canvas/GameUI"))
      and seen(frames, lambda o: f(o["IntroShot"], "CutsceneDirector")["playing"] and shown(o, "Canvas/BossIntroUI")))
after = next(i for i, o in enumerate(frames) if f(o["IntroShot"], "CutsceneDirector")["playing"])
check("after it the main camera and the HUD are back", any(enabled(o, "CameraRig/Lens") and shown(o, "Canvas/GameUI")
                                                            for o in frames[after + 10:after + 20]))
check("the arena closes during the fight", seen(live, lambda o: shown(o, "Blocker") and f(o["NatSayar"], "NatSayarAI")["ready"]))
check("minions are summoned", seen(frames, lambda o: any(p.startswith("Enemy") for p in o)))
check("the first totem plays the boss camera shot", seen(frames, lambda o: enabled(o, "BossCamera")))
check("every totem breaks and the boss grows four steps", max(b["scaleState"] for b in boss) == 5
      and not any(p.startswith("Totem") for p in frames[-1]))
check("it heals at a totem, shielded", any(b["state"] == "Healing" and b["miss"] for b in boss))
check("it dies", any(b["state"] == "Dead" for b in boss))
dead = next(i for i, o in enumerate(frames) if f(o["NatSayar"], "NatSayarAI")["state"] == "Dead")
check("its minions die with it", not any(p.startswith("Enemy") for p in frames[dead + 6]))
check("and the arena opens", not shown(frames[dead + 6], "Blocker"))
lines = snaps[-1]["screenLog"]
check("the rewards reach the hero", any(">1000<" in l and "exps" in l for l in lines) and any(">4000<" in l and "coins" in l for l in lines))
check("the walk to the checkpoint ends in the menu", snaps[-1]["scene"] == "MainMenu")
p = props("nat")
check("and the save holds them: 2300 + 4000 coins, the level-up from 1000 experience",
      p["coin"] == 6300 and p["level"] == 2 and p["battlePoint"] == 1)

# --- Payit ---
snaps, frames = load("payit")
live = [o for o in frames if "Payit" in o and o["Payit"]["active"]]
boss = [f(o["Payit"], "PayitAI") for o in live]
texts = [o["Canvas/BossIntroUI/Text"]["components"] for o in frames if shown(o, "Canvas/BossIntroUI")]
texts = {next(c for c in t if c["type"] == "Text")["fields"]["text"] for t in texts}
check("the intro camera shows the boss while the HUD is hidden",
      seen(frames, lambda o: enabled(o, "IntroCamera") and not shown(o, "Canvas/GameUI")))
check("with both intro texts and, at the end, the end message", {"Payit, lord of the peak, leaps down to meet you",
      "Only the crossbows can bring him down: shoot him on his own path", "Payit is beaten! The way to the summit lies open"} <= texts)
check("falling spikes rain on the hero", seen(frames, lambda o: any(p.startswith("FallingSpikes") for p in o)))
check("creeps come in waves", seen(frames, lambda o: any(p.startswith("Enemy") for p in o)))
check("the first bolt plays the hit camera", seen(frames, lambda o: enabled(o, "HitCameraA") or enabled(o, "HitCameraB")))
health = sorted({b["baseProperties"]["health"] for b in boss}, reverse=True)
check("crossbow bolts take 100 each", all(h % 100 == 0 for h in health) and health[0] == 1500 and health[-1] == 0)
check("it is knocked down and stunned, and changes path", any(b["state"] == "Stun" and b["drop"] for b in boss)
      and {b["position"] for b in boss if b["ready"]} == {1, 2})
check("its death plays the death camera", seen(frames, lambda o: enabled(o, "DeathCamera")))
check("the boss walks off and is gone", not frames[-1]["Payit"]["active"] if "Payit" in frames[-1] else True)
lines = snaps[-1]["screenLog"]
check("the rewards reach the hero", any(">200<" in l and "exps" in l for l in lines) and any(">200<" in l and "coins" in l for l in lines))
check("the walk to the checkpoint ends in the menu", snaps[-1]["scene"] == "MainMenu")
p = props("payit")
check("and the save holds them: 2300 + 200 coins, the level-up from 200 experience",
      p["coin"] == 2500 and p["level"] == 2 and p["battlePoint"] == 1)
done()
PY
