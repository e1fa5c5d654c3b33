# Shared set-up of the end-to-end level runs, sourced with the executable and the source tree as
# arguments: sets `game` and `root`, makes `tmp` (removed on exit) and copies the content into
# `$tmp/content` with the version check pointed at a port that refuses, so the start-up flow
# never opens the start screen over the level under test.
set -u
game=$1
root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/content" "$tmp/content"
sed -i 's|"checkUpgradeURL": ""|"checkUpgradeURL": "http://127.0.0.1:9/"|' "$tmp/content/scenes/Boot.json"
