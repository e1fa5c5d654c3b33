#!/usr/bin/env bash
# Hostile files in the window, under Xvfb: models whose numbers do not fit (wrapping counts and
# offsets, float indices, buffer files outside the models folder or named like a shell command,
# JSON nested 100,000 deep, a file past the size cap) are each refused with the file, mesh and
# accessor named while the scene draws on; screenshots and captured frames on a full disk fail
# with a message and a non-zero exit, leaving no short picture behind. Exits 77 (skipped)
# without Xvfb.
source "$(dirname "$0")/../e2e.sh" "$@"
source "$root/tests/app/checks.sh"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
cd "$tmp"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>display 2>xvfb.log &
xvfb=$!
e2e_on_exit "kill $xvfb 2>/dev/null"
for _ in $(seq 50); do [ -s display ] && break; sleep 0.1; done
[ -s display ] || { echo "FAILED: Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=":$(cat display)" SDL_AUDIODRIVER=dummy
game_in() { timeout -k 5 60 "$game" --content content --data-dir data --window 320x180 "$@"; }

cp "$root"/tests/fixtures/models/*.gltf content/models/
python3 - <<'PY'
import json
models = "content/models/"
open(models + "DeepExtras.gltf", "w").write('{"asset":{"version":"2.0"},"extras":' + "[" * 100000 + "]" * 100000 + "}")
open(models + "Large.gltf", "w").write('{"asset":{"version":"2.0"},"buffers":[{"uri":"data:application/octet-stream;base64,'
                                       + "A" * (17 << 20) + '"}]}')
names = ["CountWraps", "OffsetWraps", "ViewWraps", "FloatIndices", "OutsideBuffer", "ShellBuffer", "DeepExtras", "Large"]
objects = [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -6],
            "components": [{"type": "Camera", "backgroundColor": "#a9c7e3"}]}]
objects += [{"name": n, "position": [i - 4, 0, 0],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "model": n + "/Tri", "color": "#c0392b"}]}
            for i, n in enumerate(names)]
json.dump({"objects": objects}, open("content/scenes/HostileModels.json", "w"))
PY
game_in --scene HostileModels --frames 3 --screenshot models.png >out 2>&1
status=$?
check "the scene with hostile models runs to its end (exit $status)" test "$status" = 0
check "and its screenshot is written" test -s models.png
refused() {  # refused OBJECT PATTERN : the object's model is refused saying PATTERN
  grep -q -- "halvex: $1: MeshRenderer.model .*$2.*; drawing its primitive" out || { sed 's/^/    /' out | cut -c1-300; return 1; }
}
check "a count that wraps is refused" refused CountWraps "CountWraps.gltf mesh 'Tri' POSITION accessor 0 reaches past its buffer"
check "an offset that wraps is refused" refused OffsetWraps "OffsetWraps.gltf mesh 'Tri' POSITION accessor 0 reaches past its buffer"
check "a view that wraps is refused" refused ViewWraps "ViewWraps.gltf mesh 'Tri' POSITION accessor 0 reaches past its buffer"
check "float indices are refused" refused FloatIndices "indices accessor 1 is not a list of unsigned integer indices"
check "a buffer outside the models folder is refused" refused OutsideBuffer "outside the models folder"
check "a buffer named like a command is refused" refused ShellBuffer "ShellBuffer.gltf"
check "  and nothing ran it" test ! -e halvex-model-ran-a-command -a ! -e content/models/halvex-model-ran-a-command
check "JSON nested 100,000 deep is refused" refused DeepExtras "nest deeper than 64 levels"
check "a model past the size cap is refused" refused Large "larger than 16777216 bytes"

# A full disk: the file size limit makes every write past 8 KiB fail, as a full disk would (the
# save is smaller, a 1280x720 picture larger).
full_disk() { (trap '' XFSZ; ulimit -f 8; exec "$@"); }
rm -rf data
full_disk "$game" --content content --data-dir data --window 1280x720 --scene Demo --frames 4 --capture frames >out 2>&1
status=$?
check "captured frames on a full disk fail the run (exit $status)" test "$status" = 1
check "  with a message" grep -q "cannot write a captured frame: .*File too large" out
check "  and leave no short picture" test -z "$(find frames -type f 2>/dev/null)"
rm -rf data
full_disk "$game" --content content --data-dir data --window 1280x720 --scene Demo --frames 4 --screenshot shot.png >out 2>&1
status=$?
check "a screenshot on a full disk fails the run (exit $status)" test "$status" = 1
check "  with a message" grep -q "cannot write the screenshot: .*File too large" out
check "  and leaves no file" test ! -e shot.png

echo "$failures failed"
[ "$failures" -eq 0 ]
