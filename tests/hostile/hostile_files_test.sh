#!/usr/bin/env bash
# Files given to the game that are not what they say, through the executable: a --record path
# that is a FIFO, a device or a folder is refused and left as it is; input files past the size
# cap, with numbers past their range or that are FIFOs are refused naming the file; a second game
# on one data folder says so; a save problem repeated every frame is printed once, then counted.
source "$(dirname "$0")/../e2e.sh" "$@"
source "$root/tests/app/checks.sh"
cd "$tmp"
run() { "$game" --headless --content content --data-dir data "$@"; }
limited() { (ulimit -v $((1024 * 1024)); exec timeout -k 5 30 "$@"); }  # 1 GB, 30 s

mkfifo fifo
mkdir folder
ln -s fifo fifo-link
targets=(fifo fifo-link folder)
# A device node of its own (a null device) where the test may make one: never a system one, which
# a game with this fault would replace.
mknod null-device c 1 3 2>/dev/null && targets+=(null-device)
for target in "${targets[@]}"; do
  kind=$(stat -L -c %F "$target")
  check "--record $target is refused" fails_with 2 "not a file" --headless --content content --data-dir data \
    --frames 2 --record "$target"
  check "  and $target is still a $kind" test "$(stat -L -c %F "$target")" = "$kind"
done

# Input files: each is refused with its name and the reason, within the time and memory limits.
python3 - <<'PY'
import json
open("large.json", "w").write("[" + " " * (33 << 20) + "]")
open("frames.json", "w").write('[{"recording": {"frames": 9223372036854775808}}]')
open("huge-number.json", "w").write('[{"frame": 1, "axis": "Horizontal", "value": 1e400}]')
open("float-range.json", "w").write('[{"frame": 1, "pointer": [1e39, 0]}]')
PY
input_refused() {  # input_refused FILE PATTERN : refused with exit 1, printing PATTERN
  limited "$game" --headless --content content --data-dir data --frames 2 --input "$1" >out 2>&1
  local got=$?
  [ "$got" -eq 1 ] && grep -q -- "$2" out || { echo "  exit $got:"; head -c 600 out | sed 's/^/    /'; return 1; }
}
check "an input file past 32 MiB is refused" input_refused large.json "large.json: larger than 32 MiB"
check "a header's frames past 2^63-1 is refused" input_refused frames.json "frames.json: entry 0: 'frames' must be a whole number from 0 to 9223372036854775807"
check "1e400 is refused naming the file" input_refused huge-number.json "huge-number.json: invalid JSON: .*number overflow"
check "a pointer past a float's range is refused" input_refused float-range.json "float-range.json: entry 0: 'pointer' must be \[x, y\]"
check "a FIFO as input is refused at once" input_refused fifo "cannot read 'fifo': it is a FIFO"

# Two games on one data folder: the second says so; alone, a game says nothing of it.
rm -rf data
run --frames 2 >out 2>&1
check "a game alone on its data folder says nothing of another" bash -c '! grep -q "another game" out'
run --frames 100000000 >/dev/null 2>&1 &
first=$!
e2e_on_exit "kill $first 2>/dev/null"
# A loaded machine may take a while to start the first game: wait for its lock, up to a minute.
for _ in $(seq 600); do flock -n data/.halvex-lock true || break; sleep 0.1; done
check "the second game on a data folder says that another one uses it" \
  fails_with 0 "another game is using the data folder" --headless --content content --data-dir data --frames 2
kill "$first"; wait "$first" 2>/dev/null

# A save file that cannot be read is never saved over: the same problem at every save of a run
# is printed once, then counted.
rm -rf data && mkdir data && mkfifo data/halvex.QK
python3 -c 'import json; print(json.dumps([{"frame": f, "call": "DataManager", "method": "SaveData", "arg": False} for f in range(2, 42)]))' >saves.json
run --frames 45 --input saves.json >/dev/null 2>err
check "a repeated save problem is printed once" test "$(grep -c 'Cannot save data to file' err)" = 1
check "  then counted" grep -Eq "The save problem above happened [0-9]+ more times" err

echo "$failures failed"
[ "$failures" -eq 0 ]
