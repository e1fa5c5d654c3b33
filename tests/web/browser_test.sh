#!/usr/bin/env bash
# Runs the browser test (browser_test.js); its screenshots go to build/web-shots.
set -euo pipefail
root=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v node >/dev/null || { echo "skipped: no node (scripts/setup-web installs it)"; exit 77; }
[ -d "$here/node_modules/playwright-core" ] || { echo "skipped: playwright-core is missing (scripts/setup installs it)"; exit 77; }
exec node "$here/browser_test.js" --root "$root" --shots "$root/build/web-shots"
