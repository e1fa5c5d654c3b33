#!/usr/bin/env bash
# End-to-end runs of the main menu's panels and what a level leaves behind, headless:
#  1. Upgrades, Back, then Daily reward and Spell styles in turn: a tap on the right column's Shop
#     button, which the panel covers, opens nothing, and Escape closes the panel; on the menu
#     again the same tap opens the shop;
#  2. the hero hurt to low health in the first level, then pause and "Back to menu": the menu
#     shows no blood;
#  3. from a fresh save the level selection opens on the first chapter, its tab marked, and the
#     levels not yet reached show locked, with their number, and open nothing;
#  4. the HUD's spell buttons read 1, 2, 3 from left to right and the health potion comes before
#     the mana potion, as the keys do.
E2E_CONTENT=none source "$(dirname "$0")/../../e2e.sh" "$@"
cd "$tmp"
e2e_content content shipped

fail=0
run() {  # name frames [scene]
    local scene=()
    [ $# -ge 3 ] && scene=(--scene "$3")
    "$game" --headless --content content --data-dir "$1" --frames "$2" --seed 1 --clock 2026-03-01T10:00:00 \
        --input "$1.json" --dump "$1.out.json" --dump-every 10 "${scene[@]}" >/dev/null 2>&1 ||
        { echo "FAILED: run $1"; fail=1; }
}
press() {  # frame key
    echo "{\"frame\": $1, \"key\": \"$2\", \"down\": true}, {\"frame\": $(($1 + 1)), \"key\": \"$2\", \"down\": false}"
}
# The Shop button's middle on the 1280 x 720 screen (pixels from the bottom left).
tap_shop() {  # frame
    echo "{\"frame\": $1, \"pointer\": [1150, 534], \"button\": true}, {\"frame\": $(($1 + 2)), \"pointer\": [1150, 534], \"button\": false}"
}

E=ShopCamera/MenuEntries
cat >panels.json <<JSON
[ {"frame": 180, "click": "Canvas/MainMenuUI/PlayButton"},
  {"frame": 310, "click": "$E/UpgradesButton"}, {"frame": 410, "click": "ShopCamera/UpgradeCanvas/BackButton"},
  {"frame": 510, "click": "$E/DailyButton"}, $(tap_shop 550), $(press 575 Escape),
  {"frame": 620, "click": "$E/StylesButton"}, $(tap_shop 650), $(press 675 Escape),
  $(tap_shop 730) ]
JSON
run panels 780

cat >hurt.json <<JSON
[ $(press 20 Return), {"frame": 60, "call": "Hero", "method": "TakeDamage", "arg": 950},
  $(press 90 Escape), {"frame": 100, "click": "Canvas/PauseUI/Box/MenuButton"} ]
JSON
run hurt 260 TrainingGround

LS=MenuCanvas/LevelSelection
VL=$LS/Pages/Valley/Card/Levels
cat >levels.json <<JSON
[ {"frame": 180, "click": "Canvas/MainMenuUI/PlayButton"}, {"frame": 310, "click": "MenuCanvas/LevelsButton"},
  {"frame": 350, "click": "$LS/Pages/Valley/Card/Cover"}, {"frame": 390, "click": "$VL/RiverCrossing"} ]
JSON
run levels 420

echo '[]' >hud.json
run hud 30 TrainingGround

python3 - <<'PY' || fail=1
from e2e import by_frame, check, component, done, shown, text

P = "Canvas/MainMenuUI/Menu/Shop"
p = by_frame("panels.out.json")
check("the upgrades are left", not shown(p[500], "ShopCamera/UpgradeCanvas") and shown(p[500], "ShopCamera/MenuEntries"))
for name, root, opened, closed in (("daily reward", "MenuCanvas/DailyReward", 540, 600),
                                   ("spell styles", "MenuCanvas/SpellStyles", 640, 700)):
    check(name + " opens after the upgrades", shown(p[opened], root))
    check("a tap on Shop through the " + name + " opens nothing",
          shown(p[opened + 30], root) and not shown(p[opened + 30], P))
    check("Escape closes the " + name, not shown(p[closed + 10], root) and not shown(p[closed + 10], P))
check("on the menu the same tap opens the shop", not shown(p[720], P) and shown(p[760], P))

h = by_frame("hurt.out.json")
last = max(h)
check("the low health shows blood in the level", shown(h[80], "Canvas/Blood/Splash"))
check("back in the menu", h[last]["scene"] == "MainMenu", h[last]["scene"])
check("the menu shows no blood", not shown(h[last], "Canvas/Blood/Splash"))
ui = component(h[last], "Canvas", "UIManager")
check("and the next hit counts afresh", ui["bloodUICounter"] == 0 and not ui["gameUI"]["hit"])

LS = "MenuCanvas/LevelSelection"
VL = LS + "/Pages/Valley/Card/Levels/"
l = by_frame("levels.out.json")
check("the level selection opens on the first chapter, its tab marked",
      shown(l[340], LS + "/Pages/Valley") and shown(l[340], LS + "/Tabs/ValleyTab/Chosen")
      and not shown(l[340], LS + "/Pages/Highlands") and not shown(l[340], LS + "/Tabs/HighlandsTab/Chosen"))
check("the first level is open", shown(l[380], VL + "TrainingGround") and not shown(l[380], VL + "TrainingGround/LockCover"))
for number, level in enumerate(("RiverCrossing", "StoneGate", "NatSayarShrine"), 2):
    check(level + " shows locked with its number",
          shown(l[380], VL + level + "/LockCover") and text(l[380], VL + level + "/LockCover/Number") == str(number))
check("a locked level opens nothing", not shown(l[410], LS + "/PlayDialog"))

u = by_frame("hud.out.json")
hud = u[max(u)]
def left(path):
    return component(hud, "Canvas/GameUI/" + path, "RectTransform")["anchoredPosition"][0]
spells = [left("Spell%dButton" % i) for i in (1, 2, 3)]
check("the spell buttons read 1, 2, 3 from left to right", spells == sorted(spells), str(spells))
check("the health potion before the mana potion", left("HealthPotionButton") < left("ManaPotionButton"))
done()
PY
exit $fail
