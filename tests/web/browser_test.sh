#!/usr/bin/env bash
# Runs the browser test: the page's own cases always, the game's when build/web holds a browser
# build. Screenshots go to build/web-shots.
set -euo pipefail
root=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v node >/dev/null || { echo "skipped: no node (scripts/setup-web installs it)"; exit 77; }
[ -d "$here/node_modules/playwright-core" ] || { echo "skipped: playwright-core is missing (scripts/setup installs it)"; exit 77; }
game=()
[ -f "$root/build/web/index.wasm" ] && game=(--game "$root/build/web")
exec node "$here/browser_test.js" --root "$root" --shots "$root/build/web-shots" "${game[@]}"
