#!/usr/bin/env bash
# End-to-end run of the main menu's economy through the executable, headless, from a fresh save,
# with player inputs only (clicks on the HUD, pointer drags and presses in the lucky spin):
# buy a potion, try an upgrade without points, buy and then select a spell style, claim the daily
# reward (checked against a real nginx on a loopback port), spin the wheel twice and collect the
# first prize, and go back to the menu. A second run upgrades health on that save once it holds
# an upgrade point. The save file is read back with halvex-save, the preferences file as text.
E2E_CONTENT=none source "$(dirname "$0")/../../e2e.sh" "$@"
save_tool=$3
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "nginx is not installed (scripts/setup installs it)"; exit 77; }
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
nginx_pid=
e2e_on_exit '[ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null'
cd "$tmp"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir nginx
cat >nginx/nginx.conf <<CONF
daemon off; master_process off; pid $tmp/nginx/nginx.pid; error_log $tmp/nginx/error.log;
events {}
http { access_log off; client_body_temp_path $tmp/nginx; proxy_temp_path $tmp/nginx; fastcgi_temp_path $tmp/nginx;
       uwsgi_temp_path $tmp/nginx; scgi_temp_path $tmp/nginx;
       server { listen 127.0.0.1:$port; location / { return 204; } } }
CONF
"$nginx_bin" -p "$tmp/nginx" -c "$tmp/nginx/nginx.conf" -e "$tmp/nginx/error.log" &
nginx_pid=$!
python3 - "$port" <<'PY'
import socket, sys, time
for _ in range(200):
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=1).close()
        break
    except OSError:
        time.sleep(0.05)
PY

e2e_content content shipped
sed -i "s|\"timeServerURL\": \"[^\"]*\"|\"timeServerURL\": \"http://127.0.0.1:$port/\"|" content/scenes/MainMenu.json
cp -r content content-stay
sed -i 's|"checkUpgradeURL": ""|"checkUpgradeURL": "http://127.0.0.1:9/"|' content-stay/scenes/Boot.json
# The device clock starts now, so that it agrees with the web server's date.
export TZ=UTC
clock=$(date -u +%Y-%m-%dT%H:%M:%S)

fail=0
run() {  # content data-dir input dump frames [scene]
    local scene=()
    [ $# -ge 6 ] && scene=(--scene "$6")
    "$game" --headless --content "$1" --data-dir "$2" --frames "$5" --seed 1 --clock "$clock" \
        --input "$3" --dump "$4" --dump-every 10 "${scene[@]}" >/dev/null 2>&1 || { echo "FAILED: run $4"; fail=1; }
}

M=Canvas/MainMenuUI/Menu
S=MenuCanvas/SpellStyles
cat >menu.json <<JSON
[ {"frame": 180, "click": "Canvas/MainMenuUI/PlayButton"},
  {"frame": 290, "click": "ShopCamera/MenuEntries/ShopButton"},
  {"frame": 300, "click": "$M/Shop/Items/HealthPotion/Coin"},
  {"frame": 320, "click": "$M/Shop/CloseButton"},
  {"frame": 350, "click": "ShopCamera/MenuEntries/UpgradesButton"},
  {"frame": 420, "click": "ShopCamera/UpgradeCanvas/HealthButton"},
  {"frame": 440, "click": "ShopCamera/UpgradeCanvas/BackButton"},
  {"frame": 500, "click": "ShopCamera/MenuEntries/StylesButton"},
  {"frame": 520, "click": "$S/Spell2/Style2"},
  {"frame": 530, "click": "Canvas/BuySpellStyle/BuyButton"},
  {"frame": 540, "click": "$S/Spell2/Style2"},
  {"frame": 550, "click": "$S/CloseButton"},
  {"frame": 600, "click": "ShopCamera/MenuEntries/DailyButton"},
  {"frame": 660, "click": "MenuCanvas/DailyReward/Day1"},
  {"frame": 670, "click": "MenuCanvas/DailyReward/CloseButton"},
  {"frame": 700, "click": "$M/Buttons/LuckySpinButton"},
  {"frame": 730, "pointer": [377, 171], "button": true}, {"frame": 735, "pointer": [500, 175]},
  {"frame": 740, "pointer": [640, 177]}, {"frame": 742, "pointer": [640, 177], "button": false},
  {"frame": 750, "pointer": [897, 174], "button": true}, {"frame": 752, "pointer": [897, 174], "button": false},
  {"frame": 1100, "click": "Canvas/LuckySpinUI/Achievement/CollectButton"},
  {"frame": 1120, "pointer": [377, 171], "button": true}, {"frame": 1125, "pointer": [500, 175]},
  {"frame": 1130, "pointer": [640, 177]}, {"frame": 1132, "pointer": [640, 177], "button": false},
  {"frame": 1140, "pointer": [897, 174], "button": true}, {"frame": 1142, "pointer": [897, 174], "button": false},
  {"frame": 1500, "click": "Canvas/LuckySpinUI/BackButton"} ]
JSON
run content menu menu.json menu.out.json 1560
"$save_tool" dump menu/halvex.QK >menu.save.json || { echo "FAILED: no save file"; fail=1; }
cp menu/preferences.txt menu.preferences.txt 2>/dev/null || { echo "FAILED: no preferences file"; fail=1; }

# The same save with one upgrade point, as a level-up leaves it, for the upgrade.
python3 - "$save_tool" <<'PY' || fail=1
import json, subprocess, sys
d = json.load(open("menu.save.json"))
for o in d["objects"]:
    if o.get("class", "").endswith("Player+CharacterProperties"):
        next(m for m in o["members"] if m["name"] == "battlePoint")["value"] = 1
json.dump(d, open("point.edit.json", "w"))
subprocess.run([sys.argv[1], "write", "point.edit.json", "menu/halvex.QK"], check=True)
PY
cat >upgrade.json <<'JSON'
[ {"frame": 20, "click": "ShopCamera/MenuEntries/UpgradesButton"},
  {"frame": 60, "click": "ShopCamera/UpgradeCanvas/HealthButton"},
  {"frame": 62, "click": "ShopCamera/UpgradeCanvas/HealthButton"} ]
JSON
run content-stay menu upgrade.json upgrade.out.json 200 MainMenu
"$save_tool" dump menu/halvex.QK >upgrade.save.json || { echo "FAILED: no save file after the upgrade"; fail=1; }
[ $fail = 0 ] || exit 1

python3 - <<'PY'
import json
from e2e import check, done, by_frame as snaps, find as obj, component as comp
def text(s, path):
    return comp(s, path, "Text")["text"]
def save(f):
    d = json.load(open(f))
    def fields(o):
        return {m["name"]: m.get("value") for m in o["members"]}
    data = fields(next(o for o in d["objects"] if o.get("class", "").endswith("DataManager+Data")))
    props = fields(next(o for o in d["objects"] if o.get("class", "").endswith("Player+CharacterProperties")))
    styles = [fields(o) for o in d["objects"] if o.get("class", "").endswith("+SpellStyle")]
    return data, props, styles

f = snaps("menu.out.json")
check("the run reaches the main menu", f[290]["scene"] == "MainMenu")
check("the potion's popup", text(f[310], "PopupCanvas/ShopWarnning/Box/Text") == "You got 3 Heath portion")
check("the upgrade view opens on the shop camera", obj(f[420], "ShopCamera/UpgradeCanvas")["activeInHierarchy"]
      and comp(f[420], "PlayerUpgrade", "PlayerUpgrade")["cameraValue"] > 0.99)
check("without points the upgrade does nothing", text(f[440], "Canvas/PlayerUpgrade/Health") == "HP-1000")
check("the style dialog shows the price and the balance",
      text(f[530], "Canvas/BuySpellStyle/Cost") == "1500" and text(f[530], "Canvas/BuySpellStyle/CurrentCoin") == "You have 2000 coins")
check("the daily check passed against nginx", any("Same time" in l for l in f[660]["log"]))
check("day 1 was claimable", comp(f[650], "MenuCanvas/DailyReward/Day1", "DailyItem")["readyToTook"] is True)
spins = [k for k in sorted(f) if f[k]["scene"] == "LuckySpin"]
check("the lucky spin scene opens", bool(spins))
first_end = next(k for k in spins if k > 760 and not comp(f[k], "Pointer", "LuckySpinManager")["spinning"])
m = comp(f[first_end], "Pointer", "LuckySpinManager")
check("the first spin shows its prize", obj(f[first_end], "Canvas/LuckySpinUI/Achievement")["activeInHierarchy"]
      and text(f[first_end], "Canvas/LuckySpinUI/Achievement/Prize").startswith(str(m["rewardAmount"])))
check("the token went back to rest", comp(f[first_end], "Token", "Token")["hasTokenReceiver"] is False)
check("the second spin ran", comp(f[1200], "Pointer", "LuckySpinManager")["spinning"] is True)
check("back in the main menu", f[1560]["scene"] == "MainMenu")

data, props, styles = save("menu.save.json")
prize = {"CoinSmallPackage": ("coin", 220), "CoinLargePackage": ("coin", 600), "HealthPortion": ("healthPortionAmount", 3),
         "ManaPortion": ("manaPortionAmount", 3), "Token": ("token", 1), "GemSmallPackage": ("gen", 5),
         "GemLargePackage": ("gen", 15)}[m["collectedType"]]
expect = {"coin": 2300 - 300 - 1500 + 200, "gen": 10, "healthPortionAmount": 13, "manaPortionAmount": 10, "token": 3 - 2}
expect[prize[0]] += prize[1]
check("the save holds the potion, the style price, the daily coins and the collected prize",
      all(props[k] == v for k, v in expect.items() if k != "token") and data["tokenAmount"] == expect["token"])
check("the save holds the style bought and selected", styles[1]["style2"] is True and data["spell2StyleIndex"] == 2)
check("and no other style", [s["style2"] or s["style3"] for s in styles] == [False, True, False])
prefs = open("menu.preferences.txt").read()
import datetime
today = datetime.datetime.utcnow()
check("the preferences hold the claim's date and the next position",
      "int\tindex\t1" in prefs and "string\tdate\t%d/%d/%d" % (today.month, today.day, today.year) in prefs)

u = snaps("upgrade.out.json")
check("the upgrade's preview", text(u[70], "Canvas/PlayerUpgrade/Health") == "HP-1000<color=Lime>+30</color>")
_, props, _ = save("upgrade.save.json")
check("the save holds the upgraded health and the spent point", props["maxHealth"] == 1030 and props["battlePoint"] == 0)
done()
PY
