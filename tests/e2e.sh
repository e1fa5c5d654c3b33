# Shared set-up of the end-to-end runs through the executable, sourced with the executable and the
# source tree as the first two arguments:
#   source "$(dirname "$0")/../../e2e.sh" "$@"
# sets `game` and `root` (absolute), makes `tmp` (removed on exit; `e2e_on_exit CMD` adds to what
# runs then) and copies the content into `$tmp/content` with the version check pointed at a port
# that refuses, so the start-up flow never opens the start screen over the scene under test. With
# E2E_CONTENT=none the script makes its own copies with e2e_content. Python checks import the
# dump queries of tests/e2e.py (PYTHONPATH includes tests/).
set -u
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
tmp=$(mktemp -d)
_e2e_exit=()
e2e_on_exit() { _e2e_exit+=("$1"); }
_e2e_cleanup() {
    local cmd
    for cmd in "${_e2e_exit[@]}"; do eval "$cmd"; done
    rm -rf "$tmp"
}
trap _e2e_cleanup EXIT
export PYTHONPATH="$root/tests${PYTHONPATH:+:$PYTHONPATH}"

# e2e_content DIR [VERSION_URL|shipped] : a copy of the shipped content in DIR whose version
# check asks VERSION_URL (by default a port that refuses; "shipped" leaves the check as shipped).
e2e_content() {
    local dir=$1 url=${2:-http://127.0.0.1:9/}
    cp -r "$root/content" "$dir"
    [ "$url" = shipped ] || sed -i "s|\"checkUpgradeURL\": \"\"|\"checkUpgradeURL\": \"$url\"|" "$dir/scenes/Boot.json"
}

[ "${E2E_CONTENT:-}" = none ] || e2e_content "$tmp/content"
