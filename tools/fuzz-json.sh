#!/usr/bin/env bash
# fuzz-json.sh [SECONDS]
# Fuzzes the JSON reader with libFuzzer (clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer) for SECONDS (default 60), starting from the seed
# corpus in tests/fuzz/corpus. New inputs collect in build-fuzz/corpus; a crash
# leaves its input in build-fuzz/artifacts. Add an input worth keeping to the
# seed corpus: the test suite replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz

"$root/scripts/install-deps.sh" clang-14 libfuzzer-14-dev libclang-rt-14-dev
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DTARNWICK_FUZZ=ON
cmake --build "$build" --target fuzz_parsejson --parallel "$(nproc)"

mkdir -p "$build/corpus" "$build/artifacts"
"$build/tests/fuzz/fuzz_parsejson" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$build/artifacts/" "$build/corpus" "$root/tests/fuzz/corpus"
