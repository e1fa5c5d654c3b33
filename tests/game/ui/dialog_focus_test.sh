#!/usr/bin/env bash
# End-to-end runs of the dialogs of a level without the pointer, headless, from a fresh save:
#  1. StoneGate's elder talks as the hero walks in with the stick held forward: the hero stands
#     while the talk shows; A turns the page and does not swing; Left moves the focus to Skip and
#     Enter presses it; the HUD is back (its joystick reset lets go of the stick) and the stick
#     pushed again walks the hero on;
#  2. A through the talk's last page, held on: no swing while A stays down; pressed again, the
#     hero swings;
#  3. Escape presses the talk's Skip and does not pause the game;
#  4. EscortPath: the companion's offer on the live HUD shows its focus on Accept while the hero
#     walks up; A accepts it and does not swing.
source "$(dirname "$0")/../../e2e.sh" "$@"
cd "$tmp"

fail=0
run() {  # name scene frames
    "$game" --headless --content content --data-dir "$1" --scene "$2" --frames "$3" --seed 1 \
        --clock 2026-03-01T10:00:00 --input "$1.json" --dump "$1.out.json" --dump-every 5 >/dev/null 2>&1 ||
        { echo "FAILED: run $1"; fail=1; }
}
press() {  # frame key
    echo "{\"frame\": $1, \"key\": \"$2\", \"down\": true}, {\"frame\": $(($1 + 1)), \"key\": \"$2\", \"down\": false}"
}
hold() {  # from to key
    echo "{\"frame\": $1, \"key\": \"$3\", \"down\": true}, {\"frame\": $2, \"key\": \"$3\", \"down\": false}"
}
walk() {  # from to: the stick held forward
    echo "{\"frame\": $1, \"axis\": \"Vertical\", \"value\": 1.0}, {\"frame\": $2, \"axis\": \"Vertical\", \"value\": 0}"
}

cat >talk1.json <<JSON
[ $(walk 10 75), $(press 40 PadA), $(press 60 Left), $(press 70 Return), $(walk 90 120) ]
JSON
run talk1 StoneGate 160
cat >talk2.json <<JSON
[ $(walk 10 30), $(press 40 PadA), $(press 50 PadA), $(hold 60 90 PadA), $(press 100 PadA) ]
JSON
run talk2 StoneGate 110
cat >talk3.json <<JSON
[ $(walk 10 30), $(press 40 Escape) ]
JSON
run talk3 StoneGate 70
cat >girl.json <<JSON
[ $(walk 10 50), $(press 70 PadA) ]
JSON
run girl EscortPath 100

python3 - <<'PY' || fail=1
from e2e import by_frame, check, component, done, find, hero, shown, text

TALK = "Canvas/OneTimeTalk"

def z(snap):
    return next(o for o in snap["objects"] if o["tag"] == "Player")["position"][2]

t = by_frame("talk1.out.json")
opened = next(f for f in sorted(t) if shown(t[f], TALK))
check("the talk opens as the hero walks in", opened < 40 and not shown(t[opened], "Canvas/GameUI"), str(opened))
check("the hero stands while the talk shows, the stick held",
      abs(z(t[opened + 5]) - z(t[65])) < 0.01 and all(hero(t[f])["state"] == "Idle" for f in range(opened + 5, 70, 5)))
check("A turns the page and does not swing",
      text(t[45], TALK + "/Message") == "Stones and plates, a handle, and a stick from the Tagi hut."
      and all(hero(t[f])["state"] != "Attacking" for f in range(40, 70, 5)))
check("Left and Enter press Skip", shown(t[65], TALK) and not shown(t[75], TALK) and shown(t[75], "Canvas/GameUI"))
check("the stick walks the hero on", z(t[120]) > z(t[85]) + 1, "%.2f %.2f" % (z(t[85]), z(t[120])))

t = by_frame("talk2.out.json")
check("A through the last page closes the talk", shown(t[55], TALK) and not shown(t[65], TALK))
check("A held on after the talk does not swing", all(hero(t[f])["state"] != "Attacking" for f in range(60, 100, 5)))
check("A pressed again swings", hero(t[105])["state"] == "Attacking", hero(t[105])["state"])

t = by_frame("talk3.out.json")
check("Escape skips the talk", shown(t[35], TALK) and not shown(t[45], TALK) and shown(t[45], "Canvas/GameUI"))
check("the Escape that closed the talk does not pause",
      not shown(t[70], "Canvas/PauseUI") and t[70]["time"] > t[50]["time"])

g = by_frame("girl.out.json")
offer = next((f for f in sorted(g) if shown(g[f], "Canvas/GameUI/GirlUI")), None)
check("the companion's offer shows on the HUD while the hero walks up",
      offer is not None and offer < 45 and shown(g[offer], "Canvas/GameUI") and z(g[offer + 10]) > z(g[offer]),
      str(offer))
check("A accepts the offer and does not swing",
      shown(g[65], "Canvas/GameUI/GirlUI") and not shown(g[75], "Canvas/GameUI/GirlUI")
      and all(hero(g[f])["state"] != "Attacking" for f in range(70, 100, 5)))
done()
PY
exit $fail
