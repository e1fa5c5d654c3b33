#!/usr/bin/env bash
# The daily reward through the executable, headless, against a loopback web server whose "date"
# header is the real time or a fixed one:
#  - a claim at UTC+14 (the local date a day ahead of UTC), then the menu again at UTC-12 (a day
#    or two behind, device and server still agreeing) and back at UTC+14: nothing more is
#    claimable, and the save holds the one day's coins;
#  - at the calendar's end (9999-12-31 23:59:59, the server agreeing) clicks grant nothing.
source "$(dirname "$0")/../../e2e.sh" "$@"
source "$root/tests/app/checks.sh"
cd "$tmp"

cat >server.py <<'PY'
import http.server, os, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def date_time_string(self, timestamp=None):
        return open("date.txt").read().strip() if os.path.exists("date.txt") else super().date_time_string(timestamp)
    def do_GET(self):
        self.send_response(204)
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
open("port.txt", "w").write(str(server.server_port))
server.serve_forever()
PY
python3 server.py &
server=$!
e2e_on_exit "kill $server 2>/dev/null"
for _ in $(seq 100); do [ -s port.txt ] && break; sleep 0.05; done
sed -i "s|\"timeServerURL\": \"[^\"]*\"|\"timeServerURL\": \"http://127.0.0.1:$(cat port.txt)/\"|" content/scenes/MainMenu.json

cat >claim.json <<'JSON'
[ {"frame": 20, "click": "ShopCamera/MenuEntries/DailyButton"},
  {"frame": 60, "click": "MenuCanvas/DailyReward/Day1"}, {"frame": 61, "click": "MenuCanvas/DailyReward/Day2"},
  {"frame": 62, "click": "MenuCanvas/DailyReward/Day1"}, {"frame": 63, "click": "MenuCanvas/DailyReward/Day2"} ]
JSON
menu() {  # menu ZONE DUMP [CLOCK] : the main menu in the time zone, clicking the daily items
  local clock=${3:-$(TZ=$1 date +%Y-%m-%dT%H:%M:%S)}
  TZ=$1 "$game" --headless --content content --data-dir data --scene MainMenu --frames 70 --clock "$clock" \
    --input claim.json --dump "$2" >/dev/null 2>&1
}
check "a claim at UTC+14" menu Etc/GMT-14 ahead.json
check "the menu again at UTC-12" menu Etc/GMT+12 behind.json
check "and back at UTC+14" menu Etc/GMT-14 again.json
echo "Fri, 31 Dec 9999 23:59:59 GMT" >date.txt
rm -rf data
check "the menu at the calendar's end" menu UTC end.json 9999-12-31T23:59:59

python3 - <<'PY'
from e2e import check, done, load, component
def balances(f):
    data = component(load(f), "DataManager", "DataManager")["data"]
    p = data["playerProperties"]
    return p["coin"], p["healthPortionAmount"], p["manaPortionAmount"], data["tokenAmount"]
def log(f):
    return load(f)["log"]
fresh = (2300, 10, 10, 3)  # a new game's coins, health and mana potions, tokens
claimed = (2300 + 200, 10, 10, 3)
check("at UTC+14 day 1 was claimed once", balances("ahead.json") == claimed, str(balances("ahead.json")))
for f in ("behind.json", "again.json"):
    check(f"{f}: device and server agree", any("Same time" in l for l in log(f)))
    check(f"{f}: nothing more was claimed", balances(f) == claimed, str(balances(f)))
check("at the calendar's end the check passes", any("Same time" in l for l in log("end.json")))
check("but no click grants", balances("end.json") == fresh, str(balances("end.json")))
check("and each says why", sum("device date cannot be read" in l for l in log("end.json")) == 2)
done()
PY
