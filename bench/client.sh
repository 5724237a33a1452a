#!/usr/bin/env bash
# client.sh CLIENT BASELINE [SECONDS]
# The client's costs against the baseline, measured side by side; run inside
# pg_virtualenv (bench/run.sh does), whose server the client reads. SECONDS
# (default 300) is the length of the idle and the refresh measurements.
# Prints a table.
set -euo pipefail
client=$1
baseline=$2
long=${3:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-bench.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${TARNWICK_BENCH_KEEP:-}" ] && echo "bench: kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled:
# Wall-clock time on every line of the programs, to the millisecond.
export QT_MESSAGE_PATTERN='%{time yyyy-MM-dd HH:mm:ss.zzz} %{message}'
tick=$(getconf CLK_TCK)

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# wait_line FILE PATTERN [COUNT] [SECONDS]: until FILE has COUNT lines matching PATTERN.
wait_line() {
    local count=${3:-1} limit=${4:-60}
    for _ in $(seq $((limit * 20))); do
        [ "$(grep -c -- "$2" "$1" 2>/dev/null || true)" -ge "$count" ] && return 0
        sleep 0.05
    done
    echo "bench: timed out waiting for \"$2\" in $1" >&2
    tail -n 20 "$1" >&2
    return 1
}
# Seconds since the epoch of each line's time stamp, then the rest of the line.
epoch_lines() {
    awk '{ split($1, d, "-"); split($2, t, ":");
           s = mktime(d[1] " " d[2] " " d[3] " " t[1] " " t[2] " 0") + t[3];
           $1 = ""; $2 = ""; printf "%.3f%s\n", s, $0 }' "$1"
}
# From the program's launch to its first line matching PATTERN, in seconds.
since_launch() { epoch_lines "$1" | grep -m1 -- "$2" | awk -v t0="$(cat "$1.launched")" '{ printf "%.3f", $1 - t0 }'; }

make_station() { # database name
    psql -q -d postgres -c "DROP DATABASE IF EXISTS $1" -c "CREATE DATABASE $1"
    psql -q -d "$1" -f "$root/tests/data/schema-v2.sql" -f "$root/tests/data/notify-trigger.sql" \
        -c "INSERT INTO station (code) VALUES ('BENCH')" \
        -c "INSERT INTO live_data VALUES (1, now(), 40, 21, 80, 5, 1000, 1, 2, 90, 1, 2, 3)"
    mkdir -p "$work/$1"
    cat >"$work/$1/tarnwick-desktop.ini" <<INI
[DataSource]
type=0
Database\\name=$1
Database\\hostname=$PGHOST
Database\\port=$PGPORT
Database\\username=$PGUSER
Database\\station=BENCH

[SingleShot]
first_run=true
INI
}
# start NAME DIR PROGRAM: starts PROGRAM in DIR with its output in DIR/NAME.log,
# and the moment of its launch in DIR/NAME.log.launched.
start() {
    (cd "$2" && date +%s.%N >"$2/$1.log.launched" && exec "$3" >"$2/$1.log" 2>&1) &
    pids+=($!)
    started=$!
}

make_station bench_busy
make_station bench_idle

# 1. Start-up and resident set after start, five runs of each.
# measure_start NAME DIR PROGRAM MARKER: prints the seconds from launch to the
# first MARKER line, and the resident set in kB two seconds later.
measure_start() {
    start "$1" "$2" "$3"
    wait_line "$2/$1.log" "$4"
    echo "$(since_launch "$2/$1.log" "$4") $(sleep 2; rss_kb "$started")"
    kill "$started"
}
startup_client=() startup_baseline=() rss_client=() rss_baseline=()
mkdir -p "$work/baseline"
for run in 1 2 3 4 5; do
    read -r time rss < <(measure_start client$run "$work/bench_busy" "$client" 'V2 data load')
    [ -n "$rss" ] || exit 1
    startup_client+=("$time") rss_client+=("$rss")
    read -r time rss < <(measure_start baseline$run "$work/baseline" "$baseline" 'baseline shown')
    [ -n "$rss" ] || exit 1
    startup_baseline+=("$time") rss_baseline+=("$rss")
done

# 2-4. One client refreshed by an update about once a second, one left idle.
start busy "$work/bench_busy" "$client"
busy=$started
start idle "$work/bench_idle" "$client"
idle=$started
wait_line "$work/bench_busy/busy.log" 'V2 data load'
wait_line "$work/bench_idle/idle.log" 'V2 data load'
sleep 3
rss_start=$(rss_kb "$busy")
idle_ticks=$(cpu_ticks "$idle")
updates=$((long))
: >"$work/updates"
for i in $(seq "$updates"); do
    # Jitter, so that the updates meet the one-second check at every phase.
    sleep "1.$(printf '%03d' $((RANDOM % 250)))"
    # The update's time is taken on the server, in its transaction, right before
    # the commit that sends the notification.
    committed=$(psql -qAt -d bench_busy \
        -c "UPDATE live_data SET temperature = $i; SELECT extract(epoch FROM clock_timestamp())")
    echo "$i $committed" >>"$work/updates"
done
wait_line "$work/bench_busy/busy.log" 'Live data available' "$updates" 30
sleep 1
rss_end=$(rss_kb "$busy")
idle_used=$(( $(cpu_ticks "$idle") - idle_ticks ))
idle_seconds=$(awk 'NR == 1 { first = $2 } END { print $2 - first + 1.1 }' "$work/updates")

# Reaction: from each update's commit to the client announcing it (it loads the
# new row right after). Updates that arrive within one check share its announcement.
reactions=$(epoch_lines "$work/bench_busy/busy.log" | awk '
    FNR == NR { update[++n] = $2; next }
    /Live data available/ { loaded[++m] = $1 }
    END {
        j = 1
        for (i = 1; i <= n; ++i) {
            while (j <= m && loaded[j] < update[i]) ++j
            if (j <= m) print loaded[j] - update[i]
        }
    }' "$work/updates" -)
reaction_median=$(echo "$reactions" | median)
reaction_max=$(echo "$reactions" | sort -g | tail -n 1)

s_client=$(printf '%s\n' "${startup_client[@]}" | median)
s_base=$(printf '%s\n' "${startup_baseline[@]}" | median)
m_client=$(printf '%s\n' "${rss_client[@]}" | median)
m_base=$(printf '%s\n' "${rss_baseline[@]}" | median)
idle_share=$(awk -v t="$idle_used" -v hz="$tick" -v s="$idle_seconds" 'BEGIN { printf "%.3f", 100 * t / hz / s }')

echo
echo "| measure | client | baseline | ratio / result | target |"
echo "|---|---|---|---|---|"
awk -v c="$s_client" -v b="$s_base" 'BEGIN { printf "| start-up to first readings (median of 5) | %.3f s | %.3f s | %.2f | at most 1.5 |\n", c, b, c / b }'
awk -v c="$m_client" -v b="$m_base" 'BEGIN { printf "| resident set after start (median of 5) | %.1f MB | %.1f MB | %.2f | at most 1.5 |\n", c / 1024, b / 1024, c / b }'
awk -v s="$rss_start" -v e="$rss_end" -v n="$updates" 'BEGIN { printf "| resident set growth over %d refreshes | %+.2f MB | | %.1f -> %.1f MB | under 1 MB |\n", n, (e - s) / 1024, s / 1024, e / 1024 }'
awk -v p="$idle_share" -v s="$idle_seconds" 'BEGIN { printf "| idle CPU over %.0f s (database source, no updates) | %.3f %% of a core | | | under 0.2 %% |\n", s, p }'
awk -v m="$reaction_median" -v x="$reaction_max" -v n="$(echo "$reactions" | grep -c .)" 'BEGIN { printf "| reaction, update to new row loaded (%d updates) | median %.3f s, max %.3f s | | | max under 1.1 s |\n", n, m, x }'
