#!/usr/bin/env bash
# End-to-end checks of the game's start-up through the headless runner: the save file, the
# on-screen log in the dump, and the way to the start screen with the shipped settings.
set -u
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$root"
source tests/app/checks.sh
data="$tmp/data"
start() {  # start FRAMES DUMP [ARGS...] : a headless run from the first scene
  local frames=$1 dump=$2; shift 2
  "$game" --headless --content content --data-dir "$data" --frames "$frames" --clock 2026-03-01T10:00:42 --dump "$dump" "$@" >/dev/null
}
# The lines of the dump's on-screen log, one per line.
screen_log() { sed -n '/"screenLog": \[/,/^ *\],\?$/p' "$1" | sed '1d;$d'; }
# Whether the object at PATH in dump FILE is active itself.
active() { grep -A4 "\"path\": \"$2\"," "$1" | grep -q "\"active\": $3"; }
in_order() {  # in_order FILE LINES... : the lines appear in this order in FILE
  local file=$1; shift
  local rest; rest=$(cat "$file")
  for want in "$@"; do
    case "$rest" in *"$want"*) rest=${rest#*"$want"} ;; *) echo "  missing in order: $want"; return 1 ;; esac
  done
}

check "first start runs" start 149 "$tmp/boot.json"
check "the save file is created in the empty data folder" test -s "$data/halvex.QK"
screen_log "$tmp/boot.json" >"$tmp/log.txt"
check "the on-screen log shows start-up's lines in order" in_order "$tmp/log.txt" \
  "42  >>  </color><color=gray>Loading data from $data/halvex.QK</color>" \
  "<color=red>Data file doesn't exit, current data will be overwitten by default one !!</color>" \
  "<color=yellow>properties set to default</color>" \
  "<color=gray>Data saved to $data/halvex.QK</color>"
check "the log has exactly those four lines" test "$(wc -l <"$tmp/log.txt")" -eq 4
check "frame 149 is still the first scene" grep -q '"scene": "Boot"' "$tmp/boot.json"
check "the data manager is kept across loads" active "$tmp/boot.json" DataManager true

rm -rf "$data"
check "a run to 2.5 s" start 150 "$tmp/start.json"
check "the start screen is reached at 2.5 s" grep -q '"scene": "StartScreen"' "$tmp/start.json"
check "in Play mode the menu is hidden" active "$tmp/start.json" Canvas/MainMenuUI/Menu false
check "in Play mode the HUD is hidden" active "$tmp/start.json" Canvas/GameUI false
check "no upgrade prompt" active "$tmp/start.json" Canvas/Upgrade false
check "the menu fade is shown" active "$tmp/start.json" Canvas/MainMenuUI/Fade true
check "the version label is set" grep -q '"text": "ver 1.0"' "$tmp/start.json"

check "second start runs" start 10 "$tmp/again.json"
screen_log "$tmp/again.json" >"$tmp/log.txt"
check "the second start loads the file" in_order "$tmp/log.txt" "Loading data from" "Data loaded from $data/halvex.QK"
check "and writes no defaults" bash -c "! grep -q 'properties set to default' '$tmp/log.txt'"

printf 'not a save file' >"$data/halvex.QK"
echo '[{"frame": 5, "call": "DataManager", "method": "SaveData", "arg": true}]' >"$tmp/save.json"
check "a start over an unreadable file runs" start 10 "$tmp/bad.json" --input "$tmp/save.json"
screen_log "$tmp/bad.json" >"$tmp/log.txt"
check "the unreadable file is reported" in_order "$tmp/log.txt" "Cannot load data from file !!  [Reason] " "Data saved to"
check "the unreadable file is kept beside the new one" grep -q 'not a save file' "$data/halvex.QK.bad"
check "the new file loads at the next start" bash -c "'$game' --headless --content content --data-dir '$data' --frames 2 --dump '$tmp/ok.json' >/dev/null && grep -q 'Data loaded from' '$tmp/ok.json'"

# Hostile save paths: the game starts, says what is wrong, and never replaces what it could not read.
printf 'garbage two' >"$data/halvex.QK"
check "a second malformed save runs" start 10 "$tmp/bad2.json" --input "$tmp/save.json"
check "the newest malformed save is .bad" grep -q 'garbage two' "$data/halvex.QK.bad"
check "the older one moved on to .bad.1" grep -q 'not a save file' "$data/halvex.QK.bad.1"

rm -rf "$data" && mkdir -p "$data" && mkfifo "$data/halvex.QK"
check "a FIFO as save starts without hanging" timeout 20 "$game" --headless --content content --data-dir "$data" --frames 10 \
  --input "$tmp/save.json" --dump "$tmp/fifo.json" 2>"$tmp/fifo.err" >/dev/null
check "the FIFO is reported as not a file" grep -q "Cannot read the save file.*a FIFO, not a file" "$tmp/fifo.json"
check "and stays a FIFO" test -p "$data/halvex.QK"
check "the refused save is on stderr" grep -q "Cannot save data to file !!" "$tmp/fifo.err"
check "and in the debug log" grep -q '"Error: Cannot save data to file !!' "$tmp/fifo.json"

rm -rf "$data" && mkdir -p "$data/real"
ln -s "$data/real/mine.QK" "$data/halvex.QK"
"$game" --headless --content content --data-dir "$data/real" --frames 2 >/dev/null 2>&1 && mv "$data/real/halvex.QK" "$data/real/mine.QK"
check "a save behind a link runs" start 10 "$tmp/link.json" --input "$tmp/save.json"
check "the link stays a link" test -L "$data/halvex.QK"
check "and its target was written" grep -q 'Data loaded from' "$tmp/link.json"

rm -rf "$data" && mkdir -p "$data"
sleep 0 & wait $!; gone=$!
for i in 0 1 2; do printf 'half' >"$data/.halvex.QK.tmp-$gone-$i"; done
check "a start after killed saves runs" start 2 "$tmp/stale.json"
check "their temporary files are gone" test -z "$(ls -A "$data" | grep tmp)"
check "and that is logged" grep -q "Removed 3 temporary files of interrupted saves" "$tmp/stale.json"

# No data folder at all: no variables and a user without a home (one missing from the user list).
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && ! getent passwd 54321 >/dev/null; then
  chmod 711 "$tmp" && mkdir -m 1777 "$tmp/open"
  check "without any data folder the game runs" bash -c "cd '$tmp/open' && setpriv --reuid=54321 --regid=54321 --clear-groups \
    env -u HOME -u XDG_DATA_HOME -u HALVEX_DATA_DIR '$game' --headless --content '$root/content' --frames 10 \
    --dump '$tmp/open/nodir.json' 2>'$tmp/open/nodir.err' >/dev/null"
  check "it says progress is not saved" grep -q "No data folder: set HOME" "$tmp/open/nodir.err"
  check "and writes nothing at the root or here" test ! -e /halvex.QK -a ! -e "$tmp/open/halvex.QK"
else
  echo "skipped: no data folder (needs root, setpriv and a free user id)"
fi

# A version endpoint that answers after a random delay: headless frames wait for the request, so
# the answer lands on the same frame however slow the network is, and runs repeat exactly.
python3 - "$tmp/port" <<'PY' &
import http.server, random, sys, time
class Slow(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        time.sleep(random.uniform(0.05, 0.4))
        body = b"1.0,https://example.com"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Slow)
open(sys.argv[1] + ".tmp", "w").write(str(server.server_address[1]))
__import__("os").rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
PY
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.05; done
cp -r content "$tmp/content"
sed -i "s|\"checkUpgradeURL\": \"\"|\"checkUpgradeURL\": \"http://127.0.0.1:$(cat "$tmp/port")/version\"|" "$tmp/content/scenes/Boot.json"
served() {  # served DUMP [ARGS...] : 152 frames from an empty data folder against the server
  local dump=$1; shift
  rm -rf "$data"
  "$game" --headless --content "$tmp/content" --data-dir "$data" --frames 152 --clock 2026-03-01T10:00:42 --dump "$dump" "$@" >/dev/null
}
check "a run against the version server" served "$tmp/served1.json"
check "the answer lands on a fixed frame" grep -q '"scene": "StartScreen"' "$tmp/served1.json"
check "a second run against the server" served "$tmp/served2.json"
check "runs against a server repeat exactly" cmp -s "$tmp/served1.json" "$tmp/served2.json"
check "with --scene the answer leaves the scene alone" served "$tmp/scene.json" --scene Demo
check "the run stays in the requested scene" grep -q '"scene": "Demo"' "$tmp/scene.json"

echo "$failures failed"
[ "$failures" -eq 0 ]
