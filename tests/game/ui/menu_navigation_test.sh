#!/usr/bin/env bash
# End-to-end runs of the menus without the pointer, headless, from a fresh save:
#  1. the controller the long way: A on the start screen (the main menu then opens with its focus
#     on Continue); the stick right to "Play levels", A; B leaves the level selection and A opens
#     it again, on the first chapter; the d-pad and A open its card, reach the first level's button
#     and open its play dialog; A plays;
#  2. the keyboard the short way: Enter on the start screen, Enter on Continue (the first level's
#     play dialog), Escape closes the dialog, Escape leaves the level selection, Enter on Continue
#     again and Enter plays; Enter skips the level's opening clip; Escape pauses (the focus on
#     Resume), Down and Enter open the pause settings, B closes them, B resumes; the hero dies and
#     Enter on the lose panel respawns him;
#  3. held directions in the first level's pause menu: Down held for less than the repeat delay
#     steps once (Settings), held 0.7 s in the bindings panel it steps at the press, after the
#     delay and twice more (the fifth row); the stick held down a second reaches "Back to menu",
#     and the level's hint shown until then stays behind.
E2E_CONTENT=none source "$(dirname "$0")/../../e2e.sh" "$@"
cd "$tmp"
e2e_content content shipped

fail=0
run() {  # name frames
    "$game" --headless --content content --data-dir "$1" --frames "$2" --seed 1 --clock 2026-03-01T10:00:00 \
        --input "$1.json" --dump "$1.out.json" --dump-every 5 >/dev/null 2>&1 || { echo "FAILED: run $1"; fail=1; }
}
press() {  # frame key
    echo "{\"frame\": $1, \"key\": \"$2\", \"down\": true}, {\"frame\": $(($1 + 1)), \"key\": \"$2\", \"down\": false}"
}

cat >pad.json <<JSON
[ $(press 180 PadA),
  {"frame": 300, "axis": "Horizontal", "value": 0.9}, {"frame": 303, "axis": "Horizontal", "value": 0},
  $(press 315 PadA), $(press 335 PadB), $(press 370 PadA),
  $(press 390 Down), $(press 400 PadA), $(press 420 Down), $(press 430 PadA), $(press 460 PadA) ]
JSON
run pad 660

cat >keys.json <<JSON
[ $(press 180 Return), $(press 300 Return), $(press 340 Escape), $(press 350 Escape),
  $(press 390 Return), $(press 430 Return), $(press 600 Return),
  $(press 720 Escape), $(press 740 Down), $(press 750 Return),
  $(press 760 PadB), $(press 770 PadB),
  {"frame": 800, "call": "Hero", "method": "TakeDamage", "arg": 5000}, $(press 960 Return) ]
JSON
run keys 980

hold() {  # from to key
    echo "{\"frame\": $1, \"key\": \"$3\", \"down\": true}, {\"frame\": $2, \"key\": \"$3\", \"down\": false}"
}
level() {  # name frames: straight into the first level, its clip skipped
    "$game" --headless --content content --data-dir "$1" --scene TrainingGround --frames "$2" \
        --input "$1.json" --dump "$1.out.json" --dump-every 5 >/dev/null 2>&1 || { echo "FAILED: run $1"; fail=1; }
}
cat >held.json <<JSON
[ $(press 20 Return), $(press 60 Escape), $(hold 70 88 Down), $(press 95 Return),
  $(hold 110 152 Down), $(press 160 Return) ]
JSON
level held 170
cat >stick.json <<JSON
[ $(press 20 Return), $(press 60 Escape),
  {"frame": 70, "axis": "Vertical", "value": -0.9}, {"frame": 130, "axis": "Vertical", "value": 0},
  $(press 140 Return) ]
JSON
level stick 150

python3 - <<'PY' || fail=1
from e2e import by_frame, check, component, done, find, hero, shown, text

LS = "MenuCanvas/LevelSelection"

p = by_frame("pad.out.json")
check("A on the start screen opens the main menu", p[295]["scene"] == "MainMenu")
check("the stick and A open the level selection", shown(p[325], LS) and not shown(p[310], LS))
check("B leaves the level selection", not shown(p[365], LS) and shown(p[365], "Canvas/MainMenuUI/Menu/Buttons"))
check("A opens it again", shown(p[380], LS))
check("it opens on the first chapter's card", shown(p[385], LS + "/Pages/Valley/Card/Cover"))
check("the d-pad and A open the card", shown(p[425], LS + "/Pages/Valley/Card/Levels/TrainingGround")
      and not shown(p[425], LS + "/Pages/Valley/Card/Cover"))
check("the d-pad and A on the level open its play dialog",
      shown(p[455], LS + "/PlayDialog") and text(p[455], LS + "/PlayDialog/Title") == "Training Ground")
check("A plays the level", p[660]["scene"] == "TrainingGround", p[660]["scene"])

k = by_frame("keys.out.json")
check("the main menu offers the first level",
      text(k[295], "MenuCanvas/ContinueButton/Label") == "Continue: Training Ground")
check("Enter on Continue opens the first level's play dialog",
      shown(k[335], LS + "/PlayDialog") and text(k[335], LS + "/PlayDialog/Title") == "Training Ground")
check("Escape closes the play dialog", not shown(k[345], LS + "/PlayDialog") and shown(k[345], LS))
check("Escape leaves the level selection", not shown(k[385], LS))
check("three presses reach the level", k[590]["scene"] == "TrainingGround", k[590]["scene"])
check("Enter skips the opening clip", shown(k[595], "Canvas/Cinematic") and not shown(k[610], "Canvas/Cinematic"))
check("Escape pauses", shown(k[725], "Canvas/PauseUI"))
check("the pause menu shows its focus on Resume, Down and Enter open its settings", shown(k[755], "Canvas/ControlsUI"))
check("B closes the settings", not shown(k[765], "Canvas/ControlsUI") and shown(k[765], "Canvas/PauseUI"))
check("B resumes", not shown(k[775], "Canvas/PauseUI") and k[800]["time"] > k[780]["time"])
check("the lose panel shows", shown(k[955], "Canvas/LoseUI"))
check("Enter respawns from the lose panel",
      hero(k[955])["state"] == "Dead" and not shown(k[970], "Canvas/LoseUI")
      and hero(k[975])["state"] != "Dead")

h = by_frame("held.out.json")
check("Down held shorter than the delay steps once", shown(h[100], "Canvas/ControlsUI"))
keys = [text(h[170], "Canvas/ControlsUI/Box/Row%d/Key" % i) for i in range(1, 10)]
check("Down held 0.7 s steps four rows", keys[4] == "..." and keys.count("...") == 1, str(keys))
s = by_frame("stick.out.json")
check("the stick held down repeats to Back to menu", s[150]["scene"] == "MainMenu", s[150]["scene"])
check("the first level's hint does not follow the hero into the menu",
      shown(s[70], "Canvas/Info") and not shown(s[150], "Canvas/Info"))
done()
PY
exit $fail
