#!/usr/bin/env bash
# End-to-end runs of the level flow, headless:
#  1. from a fresh save: start screen, main menu, level selection, the first level, the walk to
#     its checkpoint (a blow at the gate's lever on the way), the win panel with its summary and stars, the next level; there the hero
#     dies twice (respawn prices 200 and 400) and respawns once in between, guarded for two
#     seconds against a blow that would kill him;
#  2. a respawn with exactly the price, from a save with 200 coins;
#  3. after a save made inside a level (the P key), a respawn, the two potions and, back in the
#     menu, a chapter, each paid once;
#  4. one chapter page at a time: two tabs in turn;
#  5. menu buttons whose scenes are missing give the menu back;
#  6. buying a chapter with exactly its price (refused) and with one coin more (bought).
# Each run's save file is read back with halvex-save.
E2E_CONTENT=none source "$(dirname "$0")/../../e2e.sh" "$@"
save_tool=$3
cd "$tmp"
e2e_content content shipped
# Runs that start inside a scene keep the start-up flow from opening the start screen over it.
e2e_content content-stay

fail=0
run() {  # content data-dir input dump frames [scene]
    local scene=()
    [ $# -ge 6 ] && scene=(--scene "$6")
    "$game" --headless --content "$1" --data-dir "$2" --frames "$5" --seed 1 --clock 2026-03-01T10:00:00 \
        --input "$3" --dump "$4" --dump-every 10 "${scene[@]}" >/dev/null 2>&1 || { echo "FAILED: run $4"; fail=1; }
}

LS=MenuCanvas/LevelSelection
# The walk through the first level: up to the gate's lever and a blow, then through the lane,
# the yard, the orchard and the field to the checkpoint, fighting nothing. Everything after it
# is timed from its end (flow.end).
python3 - "$LS" >flow.json <<'PY'
import json, sys
from e2e import Walk
LS = sys.argv[1]
w = Walk(480)
w.inputs = [{"frame": 180, "click": "Canvas/MainMenuUI/PlayButton"}, {"frame": 290, "click": "MenuCanvas/LevelsButton"},
            {"frame": 300, "click": LS + "/Tabs/ValleyTab"}, {"frame": 330, "click": LS + "/Pages/Valley/Card/Cover"},
            {"frame": 360, "click": LS + "/Pages/Valley/Card/Levels/TrainingGround"},
            {"frame": 370, "click": LS + "/PlayDialog/PlayButton"}]
w.stick(0, 1, 18); w.stick(1, 0, 3.5); w.stick(0, 1, 5); w.press(); w.wait(190)
w.stick(-1, 0, 3.5); w.stick(0, 1, 24); w.stick(1, 0, 17); w.stick(0, 1, 28.4); w.stick(-1, 0, 12); w.stick(0, 1, 20)
end = -(-w.frame // 10) * 10  # on a dumped frame
w.inputs += [{"frame": end + 290, "click": "Canvas/WinUI/NextLevelButton"},
             {"frame": end + 440, "call": "Hero", "method": "TakeDamage", "arg": 5000},
             {"frame": end + 590, "click": "Canvas/LoseUI/RespawnButton"},
             {"frame": end + 640, "call": "Hero", "method": "TakeDamage", "arg": 5000},
             {"frame": end + 730, "call": "Hero", "method": "TakeDamage", "arg": 5000}]
print(json.dumps(w.inputs))
open("flow.end", "w").write(str(end))
PY
end=$(cat flow.end)
run content flow flow.json flow.out.json $((end + 880))
"$save_tool" dump flow/halvex.QK >flow.save.json || { echo "FAILED: no save file"; fail=1; }

cat >respawn.json <<'JSON'
[ {"frame": 30, "call": "Hero", "method": "TakeDamage", "arg": 5000},
  {"frame": 200, "click": "Canvas/LoseUI/RespawnButton"} ]
JSON
python3 - "$save_tool" <<'PY' || fail=1
# Saves for the later runs: 200 coins for the respawn, 5000 and 5001 for the chapter.
import json, os, subprocess, sys
tool = sys.argv[1]
base = json.load(open("flow.save.json"))
for name, coins in (("respawn", 200), ("saved", 5300), ("exact", 5000), ("more", 5001)):
    d = json.loads(json.dumps(base))
    for o in d["objects"]:
        if o.get("class", "").endswith("Player+CharacterProperties"):
            next(m for m in o["members"] if m["name"] == "coin")["value"] = coins
    os.makedirs(name, exist_ok=True)
    json.dump(d, open(name + ".edit.json", "w"))
    subprocess.run([tool, "write", name + ".edit.json", name + "/halvex.QK"], check=True)
PY
run content-stay respawn respawn.json respawn.out.json 260 RiverCrossing
cat >saved.json <<JSON
[ {"frame": 20, "key": "P", "down": true}, {"frame": 21, "key": "P", "down": false},
  {"frame": 30, "call": "Hero", "method": "TakeDamage", "arg": 5000},
  {"frame": 200, "click": "Canvas/LoseUI/RespawnButton"},
  {"frame": 230, "click": "Canvas/GameUI/ManaPotionButton"},
  {"frame": 240, "click": "Canvas/GameUI/HealthPotionButton"},
  {"frame": 340, "call": "Hero", "method": "TakeDamage", "arg": 5000},
  {"frame": 490, "click": "Canvas/LoseUI/MenuButton"},
  {"frame": 530, "click": "MenuCanvas/LevelsButton"},
  {"frame": 540, "click": "$LS/Tabs/HighlandsTab"},
  {"frame": 570, "click": "$LS/Pages/Highlands/Card/LockCover/BuyButton"} ]
JSON
run content-stay saved saved.json saved.out.json 590 RiverCrossing
"$save_tool" dump saved/halvex.QK >saved.save.json || { echo "FAILED: no save file after the in-level save"; fail=1; }
cat >buy.json <<JSON
[ {"frame": 20, "click": "MenuCanvas/LevelsButton"},
  {"frame": 30, "click": "$LS/Tabs/HighlandsTab"},
  {"frame": 60, "click": "$LS/Pages/Highlands/Card/LockCover/BuyButton"} ]
JSON
cat >tabs.json <<JSON
[ {"frame": 20, "click": "MenuCanvas/LevelsButton"},
  {"frame": 30, "click": "$LS/Tabs/ValleyTab"},
  {"frame": 60, "click": "$LS/Tabs/HighlandsTab"} ]
JSON
run content-stay tabs tabs.json tabs.out.json 80 MainMenu
# Menu buttons whose scene cannot be loaded: the menu comes back and no loading indicator stays.
cp -r content-stay content-missing
rm -f content-missing/scenes/LuckySpin.json "content-missing/scenes/Wave Terrain.json"
cat >missing.json <<'JSON'
[ {"frame": 20, "click": "Canvas/MainMenuUI/Menu/Buttons/ChallengeButton"},
  {"frame": 40, "click": "Canvas/MainMenuUI/Menu/Buttons/LuckySpinButton"} ]
JSON
run content-missing missing missing.json missing.out.json 60 MainMenu
for name in exact more; do
    run content-stay $name buy.json $name.out.json 80 MainMenu
    "$save_tool" dump $name/halvex.QK >$name.save.json || { echo "FAILED: no save file after $name"; fail=1; }
done
"$save_tool" dump respawn/halvex.QK >respawn.save.json || { echo "FAILED: no save file after the respawn"; fail=1; }
[ $fail = 0 ] || exit 1

python3 - <<'PY'
import json
from e2e import check, done, by_frame as snaps, find as obj, component as comp
def shown(s, path):
    o = obj(s, path)
    return bool(o and o["activeInHierarchy"])
def save(f):
    d = json.load(open(f))
    by_id = {o["id"]: o for o in d["objects"]}
    def fields(o):
        return {m["name"]: m.get("value") for m in o["members"]}
    props = fields(next(o for o in d["objects"] if o.get("class", "").endswith("Player+CharacterProperties")))
    levels = {fields(o)["levelName"]: fields(o) for o in d["objects"] if o.get("class", "").endswith("+Level")}
    chapters = {fields(o)["chapterName"]: fields(o) for o in d["objects"] if o.get("class", "").endswith("+Chapter")}
    return props, levels, chapters

f = snaps("flow.out.json")
E = int(open("flow.end").read())  # the end of the walk to the checkpoint
scenes = [f[k]["scene"] for k in sorted(f)]
def first(scene):
    return next(k for k in sorted(f) if f[k]["scene"] == scene)
check("start screen, main menu, first level, second level in turn",
      [s for i, s in enumerate(scenes) if i == 0 or s != scenes[i - 1]] == ["Boot", "StartScreen", "MainMenu", "TrainingGround", "RiverCrossing"])
check("the play button is offered on the start screen", shown(f[170], "Canvas/MainMenuUI/PlayButton"))
check("the loading screen stands between the start screen and the menu", shown(f[200], "Canvas/Loading"))
check("the Valley card opens to its levels", comp(f[350], "MenuCanvas/LevelSelection/Pages/Valley/Card", "LevelSelection")["state"] == "off")
VL = "MenuCanvas/LevelSelection/Pages/Valley/Card/Levels/"
check("the first Valley level is open, the next one shown locked with its number",
      shown(f[350], VL + "TrainingGround") and not shown(f[350], VL + "TrainingGround/LockCover")
      and shown(f[350], VL + "RiverCrossing/LockCover")
      and comp(f[350], VL + "RiverCrossing/LockCover/Number", "Text")["text"] == "2")
check("the play dialog shows the title and three quest lines",
      comp(f[360], "MenuCanvas/LevelSelection/PlayDialog/Title", "Text")["text"] == "Training Ground"
      and comp(f[360], "MenuCanvas/LevelSelection/PlayDialog/Quests", "Text")["text"].count("\n- ") == 2)
win = next(k for k in sorted(f) if f[k]["scene"] == "TrainingGround" and shown(f[k], "Canvas/WinUI"))
info = comp(f[win], "Canvas/WinUI/Information", "Text")["text"]
check("the win panel opens in the first level", win < E + 290)
check("its summary: coins at the start and the gain, then the experience",
      info == "Coin : 2300<color=Green>+0</color>\nTotal Exp : 0")
check("3 s later the plain totals", comp(f[win + 190], "Canvas/WinUI/Information", "Text")["text"] == "Coin : 2300\nTotal Exp : 0")
check("three stars for a quick walk that fights nothing",
      all(shown(f[E + 280], "Canvas/WinUI/Stars/Star%d" % i) for i in (1, 2, 3)))
check("the HUD is hidden at the checkpoint", not shown(f[E + 280], "Canvas/GameUI"))
gm = lambda s: comp(s, "GameManager", "GameManager")
def price_shown(s, price, balance):
    return (shown(s, "Canvas/LoseUI/RespawnUI/CoinCost") and shown(s, "Canvas/LoseUI/RespawnUI/TotalCoin")
            and comp(s, "Canvas/LoseUI/RespawnUI/CoinCost", "Text")["text"] == "%d Coins" % price
            and comp(s, "Canvas/LoseUI/RespawnUI/TotalCoin", "Text")["text"] == "You have %d Coins" % balance)
check("first death: the respawn costs 200", gm(f[E + 580])["spawnCost"] == 200 and shown(f[E + 580], "Canvas/LoseUI"))
check("the lose panel shows the price and the saved balance", price_shown(f[E + 580], 200, 2300))
check("the respawn revives the hero with the HUD back", comp(f[E + 610], "Hero", "Player")["state"] == "Idle"
      and shown(f[E + 610], "Canvas/GameUI") and not shown(f[E + 610], "Canvas/LoseUI"))
check("the respawned hero stands upright", abs(obj(f[E + 580], "Hero/Body")["rotation"][0]) > 45
      and obj(f[E + 610], "Hero/Body")["rotation"][0] == 0)
hero = lambda s: comp(s, "Hero", "Player")
guard = [f[E + k] for k in range(600, 710, 10)]
check("for two seconds after the respawn a killing blow does nothing, and the body blinks",
      hero(f[E + 650])["state"] == "Idle" and hero(f[E + 650])["miss"] and gm(f[E + 690])["spawnCost"] == 200
      and any(shown(s, "Hero/Body") for s in guard) and not all(shown(s, "Hero/Body") for s in guard))
check("then the guard is gone", not hero(f[E + 720])["miss"] and shown(f[E + 720], "Hero/Body"))
check("second death: the respawn costs 400, shown with the balance left", gm(f[E + 880])["spawnCost"] == 400
      and price_shown(f[E + 880], 400, 2100))
props, levels, chapters = save("flow.save.json")
check("the save holds the first level's three stars", levels["TrainingGround"]["starCounts"] == 3)
check("the save holds the second level unlocked", levels["RiverCrossing"]["unlock"] is True)
check("the respawn's price is saved", props["coin"] == 2100)
check("the next chapter is not flagged by a level that names none", chapters["Highlands"]["flagUnlock"] is False)

r = snaps("respawn.out.json")
check("a respawn with exactly the price succeeds", comp(r[260], "Hero", "Player")["state"] == "Idle"
      and not shown(r[260], "Canvas/LoseUI/ErrorUI"))
check("and leaves 0 coins in the save", save("respawn.save.json")[0]["coin"] == 0)

s = snaps("saved.out.json")
base, after = save("flow.save.json")[0], save("saved.save.json")[0]
check("after an in-level save the respawn takes its price once",
      comp(s[260], "Canvas/GameUI/Coins/Amount", "Text")["text"] == "5100")
check("and a chapter bought in the menu afterwards takes its price once", s[590]["scene"] == "MainMenu"
      and after["coin"] == 100 and save("saved.save.json")[2]["Highlands"]["unlock"] is True)
check("and each potion is taken once", after["manaPortionAmount"] == base["manaPortionAmount"] - 1
      and after["healthPortionAmount"] == base["healthPortionAmount"] - 1)

tabs = snaps("tabs.out.json")
check("a chapter tab shows its page", shown(tabs[50], "MenuCanvas/LevelSelection/Pages/Valley"))
check("another tab shows its page alone", shown(tabs[80], "MenuCanvas/LevelSelection/Pages/Highlands")
      and not shown(tabs[80], "MenuCanvas/LevelSelection/Pages/Valley"))

g = snaps("missing.out.json")
for frame, button in ((30, "challenge"), (60, "lucky spin")):
    check("a %s button without its scene gives the menu back" % button, shown(g[frame], "Canvas/MainMenuUI/Menu")
          and not shown(g[frame], "Canvas/MainMenuUI/SimpleLoading") and not shown(g[frame], "Canvas/LuckySpinUI")
          and g[frame]["scene"] == "MainMenu")
check("and says why in the debug log", any("could not be loaded" in l and "LuckySpin" in l for l in g[60]["log"])
      and any("could not be loaded" in l and "Wave Terrain" in l for l in g[60]["log"]))

e, m = snaps("exact.out.json"), snaps("more.out.json")
check("a chapter for exactly its price is refused", shown(e[80], "Canvas/MainMenuUI/Menu/NotEnoughGold")
      and shown(e[80], "MenuCanvas/LevelSelection/Pages/Highlands/Card/LockCover"))
props, _, chapters = save("exact.save.json")
check("nothing is charged or unlocked", props["coin"] == 5000 and chapters["Highlands"]["unlock"] is False)
check("with one coin more it is bought", not shown(m[80], "MenuCanvas/LevelSelection/Pages/Highlands/Card/LockCover"))
props, _, chapters = save("more.save.json")
check("and saved unlocked, the price paid", props["coin"] == 1 and chapters["Highlands"]["unlock"] is True)
done()
PY
