#!/usr/bin/env bash
# status.sh CLIENT
# What bars and scripts wait for: a running client on the database answers
# --print (each a new process, as a bar's interval runs it), and a follower
# gets its line after each database update, alone and with ten followers
# and one caller that never reads beside it. Run inside pg_virtualenv
# (bench/run.sh does). Prints a table of medians and maxima in ms; an
# update is timed from the start of the psql that makes it.
set -euo pipefail
client=$1
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-bench-status.XXXXXX")
chmod 700 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR=$work
ms() { date +%s%3N; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -1; }

psql -q -d postgres -c "DROP DATABASE IF EXISTS bench_status" -c "CREATE DATABASE bench_status"
psql -q -d bench_status -f "$root/tests/data/schema-v2.sql" -f "$root/tests/data/notify-trigger.sql" \
    -c "INSERT INTO station (code) VALUES ('BENCH')" \
    -c "INSERT INTO live_data VALUES (1, now(), 40, 21, 80, 5, 1000, 1, 2, 90, 1, 2, 3)"
mkdir -p "$work/cwd"
cat >"$work/cwd/tarnwick-desktop.ini" <<INI
[DataSource]
type=0
Database\\name=bench_status
Database\\hostname=$PGHOST
Database\\port=$PGPORT
Database\\username=$PGUSER
Database\\station=BENCH

[SingleShot]
first_run=true
INI
cd "$work/cwd"
"$client" >"$work/client.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    ls "$work"/tarnwick-desktop-* 2>/dev/null | grep -qv '\.lock$' && "$client" --print '{temperature}' >/dev/null 2>&1 && break
    sleep 0.1
done

# 1. --print, fifty times.
: >"$work/print"
for _ in $(seq 50); do
    t0=$(ms); "$client" --print '{temperature} {compass}' >/dev/null; echo $(($(ms) - t0)) >>"$work/print"
done

# 2. A follower's line after each of twenty updates, each line stamped as it
# arrives.
follow_latency() { # OUT
    : >"$1.updates"
    for i in $(seq 20); do
        sleep 0.3
        echo "$(ms) $i" >>"$1.updates"
        psql -q -d bench_status -c "UPDATE live_data SET temperature = $i + 0.5, download_timestamp = now()"
    done
    sleep 1
    # The line of update i holds the temperature i.5.
    while read -r t i; do
        seen=$(grep -m1 "\"temperature\":$i.5," "$1.lines" | cut -d' ' -f1 || true)
        [ -n "$seen" ] && echo $((seen - t))
    done <"$1.updates" >"$1"
}
stamp() { while IFS= read -r line; do echo "$(ms) $line"; done; }
"$client" --follow --json | stamp >"$work/alone.lines" &
pids+=($!)
sleep 0.5
follow_latency "$work/alone"

# 3. The same beside ten followers and one caller that never reads.
for _ in $(seq 10); do "$client" --follow --json >/dev/null & pids+=($!); done
socket=$(ls "$work"/tarnwick-desktop-* | grep -v '\.lock$')
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1])
s.sendall(b"{\"status\":{\"mode\":\"json\",\"follow\":true,\"station\":\"\"}}\n")
time.sleep(3600)' "$socket" &
pids+=($!)
"$client" --follow --json | stamp >"$work/crowd.lines" &
pids+=($!)
sleep 0.5
follow_latency "$work/crowd"

printf '\n%-46s %8s %8s %6s\n' "Status commands on the database (ms)" median max count
printf '%-46s %8s %8s %6s\n' "--print, a new process each" "$(median <"$work/print")" "$(maximum <"$work/print")" "$(wc -l <"$work/print")"
printf '%-46s %8s %8s %6s\n' "update to a follower's line" "$(median <"$work/alone")" "$(maximum <"$work/alone")" "$(wc -l <"$work/alone")"
printf '%-46s %8s %8s %6s\n' "the same, 10 followers and one that never reads" "$(median <"$work/crowd")" "$(maximum <"$work/crowd")" "$(wc -l <"$work/crowd")"
