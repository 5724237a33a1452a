#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs them; each prints a table.
# Extra arguments go to the benchmark programs (Google Benchmark's options).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BENCH_BUILD_DIR:-$root/build-bench}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTARNWICK_BENCH=ON
cmake --build "$build" --target bench_json --parallel "$(nproc)"

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
"$build/bench/bench_json" "$@"
