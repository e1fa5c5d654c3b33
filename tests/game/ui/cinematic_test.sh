#!/usr/bin/env bash
# End-to-end runs of the levels that open with a clip: the full-screen cinematic shows the level's
# own clip from the level's first frames, with the loading screen gone; when the clip has played
# (its length read from the file, 4 s) or its Skip button is pressed, the surface goes and the HUD
# is the player's again, the player holding no clip.
source "$(dirname "$0")/../../e2e.sh" "$@"
cd "$tmp"
run() {  # run NAME SCENE FRAMES INPUT
    echo "$4" >"$1.input.json"
    "$game" --headless --content content --data-dir "data-$1" --scene "$2" --frames "$3" --input "$1.input.json" \
      --dump "$1.json" --dump-every 2 >"$1.log" 2>&1 || { echo "FAILED: the $1 run"; cat "$1.log"; exit 1; }
}
run watched TrainingGround 300 '[]'
run skipped TrainingGround 100 '[{"frame": 60, "click": "Canvas/Cinematic/SkipButton"}]'
run shrine NatSayarShrine 20 '[]'
run peak PayitPeak 20 '[]'

python3 - <<'PY'
from e2e import by_frame, check, component, done, errors, find, shown

def clip(snap):
    return component(snap, "Canvas/Cinematic", "VideoPlayer")["clip"]

def over(at):
    """The first frame the cinematic surface is gone."""
    return next(f for f in sorted(at) if f > 4 and not shown(at[f], "Canvas/Cinematic"))

for name, level in [("watched", "TrainingGround"), ("shrine", "NatSayarShrine"), ("peak", "PayitPeak")]:
    at = by_frame(name + ".json")
    check(f"{level} opens with its own clip full-screen", shown(at[10], "Canvas/Cinematic")
          and clip(at[10]) == "video/" + level and not shown(at[10], "Canvas/Loading"), clip(at[10]))
    check(f"{level}'s clip is read without an error", not errors(at[max(at)]), str(errors(at[max(at)])))

at = by_frame("watched.json")
end = over(at)
check("the clip plays its 4 s to the end", 240 <= end <= 250, str(end))
check("then the HUD is back and the player holds no clip",
      shown(at[end], "Canvas/GameUI") and clip(at[end]) is None and not shown(at[300], "Canvas/Cinematic"))

at = by_frame("skipped.json")
check("Skip ends the clip at once", shown(at[58], "Canvas/Cinematic") and over(at) == 60, str(over(at)))
check("and gives the HUD back as the clip's end does",
      shown(at[60], "Canvas/GameUI") and clip(at[60]) is None and not shown(at[100], "Canvas/Cinematic"))
done()
PY
