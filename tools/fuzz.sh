#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]
# Builds the fuzz targets of tests/fuzz with libFuzzer (clang 14, with
# AddressSanitizer and UndefinedBehaviorSanitizer, installed on demand) in
# build-fuzz/ and runs each for SECONDS (default 60), as many at once as there
# are processors, starting from its seed corpus in tests/fuzz/corpus/<name>.
# TARGET names some of them (json csvreader historyimport statusformat
# statusrequest webaddress livedocument stationsettings): only those. New
# inputs collect in build-fuzz/corpus/<name>, each run's output in
# build-fuzz/logs/<name>.log. A crash, a failed check of a target or an input
# that takes more than 10 s leaves its input in build-fuzz/artifacts/<name>/
# and makes the script fail once every target has run. Add an input worth
# keeping to the seed corpus: the test suite replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${TARNWICK_FUZZ_BUILD_DIR:-$root/build-fuzz}
# Each corpus and the program that fuzzes it.
declare -A programs=(
    [json]=fuzz_parsejson [csvreader]=fuzz_csvreader [historyimport]=fuzz_historyimport
    [statusformat]=fuzz_statusformat [statusrequest]=fuzz_statusrequest
    [webaddress]=fuzz_webaddress [livedocument]=fuzz_livedocument
    [stationsettings]=fuzz_stationsettings)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(json csvreader historyimport statusformat statusrequest
                                  webaddress livedocument stationsettings)
targets=()
for name in "${names[@]}"; do
    [ -n "${programs[$name]:-}" ] || { echo "fuzz.sh: no target $name" >&2; exit 2; }
    targets+=("${programs[$name]}")
done

"$root/scripts/install-deps.sh" clang-14 libfuzzer-14-dev libclang-rt-14-dev
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DTARNWICK_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]}" --parallel "$(nproc)"

run() {
    local name=$1 program=$2
    mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
    # Leaks are checked as the sanitizer build of the suite checks them.
    LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0 \
        "$build/tests/fuzz/$program" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name/" \
        "$build/corpus/$name" "$root/tests/fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1
}
mkdir -p "$build/logs"
for name in "${names[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    rm -f "$build/logs/$name.status"
    (
        set +e
        run "$name" "${programs[$name]}"
        echo $? >"$build/logs/$name.status"
    ) &
done
wait
failed=()
for name in "${names[@]}"; do
    log=$build/logs/$name.log
    if [ "$(cat "$build/logs/$name.status" 2>/dev/null)" = 0 ]; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz.sh: $name: ${runs:-?} inputs in $seconds s, nothing found"
    else
        failed+=("$name")
        echo "fuzz.sh: $name FAILED, its input in $build/artifacts/$name/; the end of $log:"
        tail -n 40 "$log"
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz.sh: failed: ${failed[*]}" >&2; exit 1; }
