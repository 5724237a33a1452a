#!/usr/bin/env bash
# client.sh CLIENT BASELINE FORM_BASELINE STATION [SECONDS]
# The client's costs against the baselines, measured side by side: a bare
# window with a tray icon, and the client's own main-window form filled with
# text with a drawn number in the tray (the floor of what it must show). Run inside
# pg_virtualenv (bench/run.sh does), whose server the client reads. STATION is
# the demo station, whose live.json an idle client reads through the web
# interface. SECONDS (default 300) is the length of the idle and the refresh
# measurements. Prints two tables.
set -euo pipefail
client=$1
baseline=$2
form_baseline=$3
station=$4
long=${5:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-bench.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    "$root/tools/demo-station.sh" stop "$work/demo" 2>/dev/null || true
    [ -n "${TARNWICK_BENCH_KEEP:-}" ] && echo "bench: kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled:
# Wall-clock time on every line of the programs, to the millisecond, and the
# client's lines for the moments measured ("Window shown", "Readings shown").
export QT_MESSAGE_PATTERN='%{time yyyy-MM-dd HH:mm:ss.zzz} %{message}'
export QT_LOGGING_RULES='tarnwick.timing.debug=true'
tick=$(getconf CLK_TCK)

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# Memory of the program's own: pages no other process shares with it.
private_kb() { awk '/^Private_(Clean|Dirty):/ { n += $2 } END { print n + 0 }' "/proc/$1/smaps_rollup"; }
# wait_line FILE PATTERN [COUNT] [SECONDS]: until FILE has COUNT lines matching PATTERN.
wait_line() {
    local count=${3:-1} limit=${4:-60}
    for _ in $(seq $((limit * 20))); do
        local found
        found=$(grep -c -- "$2" "$1" 2>/dev/null || true)
        [ "${found:-0}" -ge "$count" ] && return 0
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
# thread_usage PID: a line per thread: its id, its kind (gui, database,
# other), its CPU ticks, its context switches (each one a wake-up or a
# preemption) so far, and its name.
thread_usage() {
    for task in /proc/"$1"/task/*; do
        local kind=other name
        name=$(tr ' ' '_' <"$task/comm" 2>/dev/null || echo gone)
        [ "${task##*/}" = "$1" ] && kind=gui
        [ "$name" = "tarnwick_databa" ] && kind=database
        printf '%s %s %s %s %s\n' "${task##*/}" "$kind" \
            "$(awk '{ print $14 + $15 }' "$task/stat" 2>/dev/null || echo 0)" \
            "$(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null || echo 0)" \
            "$name"
    done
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
TARNWICK_DEMO_STATION=$station "$root/tools/demo-station.sh" start "$work/demo" web

# 1. Start-up and memory after start, five runs of each: the client on the
# database and on the web interface, and the baseline.
# measure_start NAME DIR PROGRAM MARKER [LAST_MARKER]: prints the seconds from
# launch to the first MARKER line, to the first LAST_MARKER line (or MARKER),
# and the resident set and the private memory in kB two seconds after that.
measure_start() {
    local last=${5:-$4}
    start "$1" "$2" "$3"
    wait_line "$2/$1.log" "$last"
    echo "$(since_launch "$2/$1.log" "$4") $(since_launch "$2/$1.log" "$last") $(sleep 2; rss_kb "$started") $(private_kb "$started")"
    kill "$started"
}
shown_client=() readings_client=() rss_client=() private_client=()
shown_web=() readings_web=() rss_web=() private_web=()
shown_baseline=() rss_baseline=() private_baseline=()
shown_form=() rss_form=() private_form=()
mkdir -p "$work/baseline"
for run in 1 2 3 4 5; do
    read -r shown readings rss private < <(measure_start client$run "$work/bench_busy" "$client" \
        'Window shown' 'Readings shown')
    [ -n "$private" ] || exit 1
    shown_client+=("$shown") readings_client+=("$readings") rss_client+=("$rss") private_client+=("$private")
    read -r shown readings rss private < <(measure_start web$run "$work/demo/client" "$client" \
        'Window shown' 'Readings shown')
    [ -n "$private" ] || exit 1
    shown_web+=("$shown") readings_web+=("$readings") rss_web+=("$rss") private_web+=("$private")
    read -r shown readings rss private < <(measure_start baseline$run "$work/baseline" "$baseline" 'baseline shown')
    [ -n "$private" ] || exit 1
    shown_baseline+=("$shown") rss_baseline+=("$rss") private_baseline+=("$private")
    read -r shown readings rss private < <(measure_start form$run "$work/baseline" "$form_baseline" 'baseline shown')
    [ -n "$private" ] || exit 1
    shown_form+=("$shown") rss_form+=("$rss") private_form+=("$private")
done

# 2-4. One client refreshed by an update about once a second; left idle
# meanwhile: a client on the database, one on the web interface, the baseline.
start busy "$work/bench_busy" "$client"
busy=$started
start idle "$work/bench_idle" "$client"
idle=$started
start idle_web "$work/demo/client" "$client"
idle_web=$started
start idle_baseline "$work/baseline" "$baseline"
idle_baseline=$started
wait_line "$work/bench_busy/busy.log" 'Readings shown'
wait_line "$work/bench_idle/idle.log" 'Readings shown'
wait_line "$work/demo/client/idle_web.log" 'Readings shown'
wait_line "$work/baseline/idle_baseline.log" 'baseline shown'
sleep 3
rss_start=$(rss_kb "$busy")
for program in idle idle_web idle_baseline; do thread_usage "${!program}" >"$work/$program.before"; done
: >"$work/updates"
for i in $(seq "$long"); do
    # Jitter, so that the updates meet the client at every phase of its timers.
    sleep "1.$(printf '%03d' $((RANDOM % 250)))"
    # The update's time is taken on the server, in its transaction, right before
    # the commit that sends the notification.
    committed=$(psql -qAt -d bench_busy \
        -c "UPDATE live_data SET temperature = $i * 0.1; SELECT extract(epoch FROM clock_timestamp())")
    echo "$i $committed" >>"$work/updates"
done
wait_line "$work/bench_busy/busy.log" 'Readings shown' "$((long + 1))" 30
sleep 1
rss_end=$(rss_kb "$busy")
for program in idle idle_web idle_baseline; do thread_usage "${!program}" >"$work/$program.after"; done
seconds=$(awk 'NR == 1 { first = $2 } END { print $2 - first + 2.1 }' "$work/updates")

# Reaction: from each update's commit to the client's window showing the row.
reactions=$(epoch_lines "$work/bench_busy/busy.log" | awk '
    FNR == NR { update[++n] = $2; next }
    /Readings shown/ { shown[++m] = $1 }
    END {
        j = 1
        for (i = 1; i <= n; ++i) {
            while (j <= m && shown[j] < update[i]) ++j
            if (j <= m) printf "%.1f\n", 1000 * (shown[j] - update[i])
        }
    }' "$work/updates" -)
reaction_median=$(echo "$reactions" | median)
reaction_max=$(echo "$reactions" | sort -g | tail -n 1)

median_of() { printf '%s\n' "$@" | median; }
s_client=$(median_of "${shown_client[@]}")
r_client=$(median_of "${readings_client[@]}")
m_client=$(median_of "${rss_client[@]}")
p_client=$(median_of "${private_client[@]}")
s_web=$(median_of "${shown_web[@]}")
r_web=$(median_of "${readings_web[@]}")
m_web=$(median_of "${rss_web[@]}")
p_web=$(median_of "${private_web[@]}")
s_base=$(median_of "${shown_baseline[@]}")
m_base=$(median_of "${rss_baseline[@]}")
p_base=$(median_of "${private_baseline[@]}")
s_form=$(median_of "${shown_form[@]}")
m_form=$(median_of "${rss_form[@]}")
p_form=$(median_of "${private_form[@]}")

echo
echo "| measure | client | baseline | ratio / result | target |"
echo "|---|---|---|---|---|"
awk -v c="$s_client" -v b="$s_base" 'BEGIN { printf "| start to window shown, database (median of 5) | %.3f s | %.3f s | %.2f | at most 1.3 |\n", c, b, c / b }'
awk -v c="$s_web" -v b="$s_base" 'BEGIN { printf "| start to window shown, web interface (median of 5) | %.3f s | %.3f s | %.2f | at most 1.3 |\n", c, b, c / b }'
awk -v c="$r_client" 'BEGIN { printf "| start to first readings shown, database (median of 5) | %.3f s | | | |\n", c }'
awk -v c="$r_web" 'BEGIN { printf "| start to first readings shown, web interface (median of 5) | %.3f s | | | |\n", c }'
awk -v c="$m_client" -v b="$m_base" -v p="$p_client" -v q="$p_base" 'BEGIN { printf "| resident set after start, database (median of 5; private memory) | %.1f MB (%.1f MB) | %.1f MB (%.1f MB) | %.2f | at most 1.6 |\n", c / 1024, p / 1024, b / 1024, q / 1024, c / b }'
awk -v c="$m_web" -v b="$m_base" -v p="$p_web" -v q="$p_base" 'BEGIN { printf "| resident set after start, web interface (median of 5; private memory) | %.1f MB (%.1f MB) | %.1f MB (%.1f MB) | %.2f | at most 1.4 |\n", c / 1024, p / 1024, b / 1024, q / 1024, c / b }'
awk -v c="$s_client" -v b="$s_form" 'BEGIN { printf "| start to window shown, database, against the form (median of 5) | %.3f s | %.3f s | %.2f | at most 1.25 |\n", c, b, c / b }'
awk -v c="$s_web" -v b="$s_form" 'BEGIN { printf "| start to window shown, web interface, against the form (median of 5) | %.3f s | %.3f s | %.2f | at most 1.25 |\n", c, b, c / b }'
awk -v c="$m_client" -v b="$m_form" -v p="$p_client" -v q="$p_form" 'BEGIN { printf "| resident set after start, database, against the form (median of 5; private memory) | %.1f MB (%.1f MB) | %.1f MB (%.1f MB) | %.2f | at most 1.5 |\n", c / 1024, p / 1024, b / 1024, q / 1024, c / b }'
awk -v c="$m_web" -v b="$m_form" -v p="$p_web" -v q="$p_form" 'BEGIN { printf "| resident set after start, web interface, against the form (median of 5; private memory) | %.1f MB (%.1f MB) | %.1f MB (%.1f MB) | %.2f | at most 1.3 |\n", c / 1024, p / 1024, b / 1024, q / 1024, c / b }'
awk -v s="$rss_start" -v e="$rss_end" -v n="$long" 'BEGIN { printf "| resident set growth over %d refreshes | %+.2f MB | | %.1f -> %.1f MB | under 1 MB |\n", n, (e - s) / 1024, s / 1024, e / 1024 }'
awk -v m="$reaction_median" -v x="$reaction_max" -v n="$(echo "$reactions" | grep -c .)" 'BEGIN { printf "| update to new row shown (%d updates) | median %.1f ms, max %.1f ms | | | median at most 20 ms, max at most 100 ms |\n", n, m, x }'

echo
echo "Idle over $(printf '%.0f' "$seconds") s: CPU share of one core and wake-ups (context switches) per second, by thread."
echo
echo "| program | CPU | GUI thread | database thread | other threads |"
echo "|---|---|---|---|---|"
# What each idle program is called in the tables.
declare -A program_names=([idle]="client, database source" [idle_web]="client, web source"
    [idle_baseline]=baseline)
for program in idle idle_web idle_baseline; do
    name=${program_names[$program]}
    # Threads that started meanwhile count from nothing; those that ended are left out.
    awk -v name="$name" -v s="$seconds" -v hz="$tick" '
        FNR == NR { t0[$1] = $3; w0[$1] = $4; next }
        { t += $3 - t0[$1]; w[$2] += ($4 - w0[$1]) / s }
        END {
            printf "| %s | %.3f %% | %.2f /s | %s | %.2f /s |\n", name, 100 * t / hz / s, w["gui"],
                ("database" in w) ? sprintf("%.2f /s", w["database"]) : "-", w["other"]
        }' "$work/$program.before" "$work/$program.after"
done

echo
echo "Wake-ups per second of each thread over the same time."
echo
echo "| program | thread | wake-ups |"
echo "|---|---|---|"
for program in idle idle_web idle_baseline; do
    name=${program_names[$program]}
    awk -v name="$name" -v s="$seconds" '
        FNR == NR { w0[$1] = $4; next }
        { printf "| %s | %s | %.2f /s |\n", name, ($2 == "gui" ? "GUI (" $5 ")" : $5), ($4 - w0[$1]) / s }
        ' "$work/$program.before" "$work/$program.after"
done
