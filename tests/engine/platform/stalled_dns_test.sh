#!/usr/bin/env bash
# Runs the stalled-lookup HTTP test against a name server that swallows every query: in a mount
# namespace of its own, /etc/resolv.conf names a loopback address where a socket reads queries and
# never answers, so every lookup hangs for the resolver's timeout. Needs root and unshare;
# reports itself skipped (77) otherwise.
set -u
tests=$1
[ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null || { echo "skipped: needs root and unshare"; exit 77; }
tmp=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
printf 'nameserver 127.0.0.77\noptions timeout:30 attempts:1\n' >"$tmp/resolv.conf"
python3 -c '
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.77", 53))
open("'"$tmp"'/ready", "w").close()
while True:
    s.recvfrom(4096)
' &
server=$!
for _ in $(seq 100); do [ -e "$tmp/ready" ] && break; sleep 0.05; done
[ -e "$tmp/ready" ] || { echo "skipped: cannot listen on 127.0.0.77:53"; exit 77; }
start=$(date +%s%N)
unshare -m bash -c "mount --bind '$tmp/resolv.conf' /etc/resolv.conf && \
  HALVEX_STALLED_DNS_HOST=stalled.halvex.test '$tests' --gtest_filter='HttpLookup.*'" || exit 1
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
echo "the test and its exit took $elapsed ms"
[ "$elapsed" -lt 5000 ] || { echo "FAILED: the exit waited for the lookup"; exit 1; }
