#!/usr/bin/env bash
# bench/run.sh [SECONDS]
# Builds the client and the benchmarks with optimisation and runs them: the
# JSON reader against Qt's parser, the tray's number drawn in every size, the
# readings history after a year (its file, queries, the History window), then
# the client against a minimal Qt 6 program and against its own main-window
# form with a drawn tray number (start-up, memory, idle CPU over
# SECONDS, default 300, and reaction to database updates) on a throw-away
# PostgreSQL server, and what bars and scripts wait for (--print, --follow).
# Each prints a table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BENCH_BUILD_DIR:-$root/build-bench}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTARNWICK_BENCH=ON
cmake --build "$build" --target bench_json bench_traynumber bench_history bench_baseline bench_formbaseline \
    tarnwick-desktop tarnwick-demo-station --parallel "$(nproc)"

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
"$build/bench/bench_json"
"$build/bench/bench_traynumber"
"$build/bench/bench_history"
# Reachable by the postgres user wherever the checkout lies.
pgtmp=$(mktemp -d /tmp/tarnwick-pg.XXXXXX)
chmod 755 "$pgtmp"
trap 'rm -rf "$pgtmp"' EXIT
TMPDIR=$pgtmp pg_virtualenv -t "$root/bench/client.sh" \
    "$build/src/app/tarnwick-desktop" "$build/bench/bench_baseline" "$build/bench/bench_formbaseline" \
    "$build/tools/demostation/tarnwick-demo-station" "${1:-300}"
TMPDIR=$pgtmp pg_virtualenv -t "$root/bench/status.sh" "$build/src/app/tarnwick-desktop"
