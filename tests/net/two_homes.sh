#!/bin/sh
# Two homes, each behind its own router that masquerades (NAT), and the community server on the public side
# between them, all in network namespaces this test makes and removes (it needs root, ip and nft):
#
#   home A 10.0.1.2 -- router A 198.51.100.2 -- public 198.51.100.1 / .5 -- router B 198.51.100.6 -- home B 10.0.2.2
#
# 1. The host in home A cannot be reached from outside: the client in home B joins by invite code, through
#    the server's relay, and a whole match is played; both sides agree on the outcome and the HP.
# 2. Router A forwards the game's port: the server hands out the host's address and the client connects
#    straight to it.
# usage: two_homes.sh NET_PEER VORLUND_BOARD
set -eu
peer=$1
board=$2

for tool in ip nft; do
    command -v $tool >/dev/null || { echo "two_homes: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done
[ "$(id -u)" = 0 ] || { echo "two_homes: network namespaces need root"; exit 1; }

tag=vl$$
work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    for n in pub ra rb ha hb; do ip netns del "$tag$n" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

at() { name=$1; shift; ip netns exec "$tag$name" "$@"; }
for n in pub ra rb ha hb; do
    ip netns add "$tag$n"
    at "$n" ip link set lo up
done
# link NS1 ADDR1 NS2 ADDR2: a veth pair between two namespaces.
link() {
    ip link add "$tag$1$3" type veth peer name "$tag$3$1"
    ip link set "$tag$1$3" netns "$tag$1"
    ip link set "$tag$3$1" netns "$tag$3"
    at "$1" ip addr add "$2" dev "$tag$1$3"
    at "$3" ip addr add "$4" dev "$tag$3$1"
    at "$1" ip link set "$tag$1$3" up
    at "$3" ip link set "$tag$3$1" up
}
link pub 198.51.100.1/30 ra 198.51.100.2/30
link pub 198.51.100.5/30 rb 198.51.100.6/30
link ra 10.0.1.1/24 ha 10.0.1.2/24
link rb 10.0.2.1/24 hb 10.0.2.2/24
at pub sysctl -qw net.ipv4.ip_forward=1
for r in a b; do
    at r$r sysctl -qw net.ipv4.ip_forward=1
    up=$([ $r = a ] && echo 198.51.100.1 || echo 198.51.100.5)
    at r$r ip route add default via "$up"
    at h$r ip route add default via "$([ $r = a ] && echo 10.0.1.1 || echo 10.0.2.1)"
    # The home's router: everything from inside leaves under the router's address; nothing from outside
    # comes in unless it answers something from inside (or is forwarded, below).
    at r$r nft add table ip nat
    at r$r nft add chain ip nat post '{ type nat hook postrouting priority 100; }'
    at r$r nft add rule ip nat post oifname "${tag}r${r}pub" masquerade
    at r$r nft add chain ip nat pre '{ type nat hook prerouting priority -100; }'
done

# Started straight (not through a shell function), so the pid kept is the server's own.
ip netns exec "${tag}pub" "$board" --listen 127.0.0.1:0 --games 0.0.0.0:8766 --data "$work/board" >"$work/board.out" 2>&1 &
pids="$pids $!"
for _ in $(seq 50); do grep -q "games meet" "$work/board.out" 2>/dev/null && break; sleep 0.1; done
grep -q "games meet" "$work/board.out" || { echo "two_homes: the server did not start"; cat "$work/board.out"; exit 1; }

# match NAME EXPECT_DIRECT EXPECT_RELAY: a host in home A and a client in home B, joined by the host's code.
match() {
    ip netns exec "${tag}ha" "$peer" host --games 198.51.100.1:8766 --port 8000 >"$work/$1.host" 2>&1 &
    host=$!
    pids="$pids $host"
    for _ in $(seq 100); do grep -q "^CODE " "$work/$1.host" && break; sleep 0.1; done
    line=$(grep "^CODE " "$work/$1.host") || { echo "$1: no invite code"; cat "$work/$1.host"; exit 1; }
    code=$(echo "$line" | cut -d' ' -f2)
    [ "$(echo "$line" | cut -d' ' -f4)" = "$2" ] || { echo "$1: expected DIRECT $2: $line"; exit 1; }
    if [ "$2" = 0 ]; then
        # Truly apart: the client cannot open the host's port at router A's address.
        if at hb timeout 3 bash -c 'exec 3<>/dev/tcp/198.51.100.2/8000' 2>/dev/null; then
            echo "$1: home B reached home A's port directly"; exit 1
        fi
    fi
    at hb "$peer" client --games 198.51.100.5:8766 --code "$code" >"$work/$1.client" 2>&1 || true
    wait "$host" || true
    echo "--- $1 host"; cat "$work/$1.host"
    echo "--- $1 client"; cat "$work/$1.client"
    grep -q "^CONNECTED RELAY $3" "$work/$1.client" || { echo "$1: the client's connection is not RELAY $3"; exit 1; }
    h=$(grep "^OUTCOME" "$work/$1.host") || { echo "$1: the host has no outcome"; exit 1; }
    c=$(grep "^OUTCOME" "$work/$1.client") || { echo "$1: the client has no outcome"; exit 1; }
    # OUTCOME Won HERO x OPP y on one side is OUTCOME Lost HERO y OPP x on the other.
    set -- $h
    hostHero=$4 hostOpp=$6
    [ "$2" = Won ] || { echo "host: $h"; exit 1; }
    set -- $c
    [ "$2" = Lost ] && [ "$4" = "$hostOpp" ] && [ "$6" = "$hostHero" ] ||
        { echo "the two sides disagree: host '$h', client '$c'"; exit 1; }
}

match relayed 0 1
# Router A forwards the game's port to the host: the server reaches it and hands out its address.
at ra nft add rule ip nat pre iifname "${tag}rapub" tcp dport 8000 dnat to 10.0.1.2:8000
match direct 1 0
echo "two_homes: both matches agree"
