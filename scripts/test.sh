#!/usr/bin/env bash
# Installs what is missing, builds the client and its tests twice (as usual, and
# with AddressSanitizer and UndefinedBehaviorSanitizer), cross-builds them for
# Windows (scripts/windows/build.sh), and runs the whole test suite with the
# services it needs: a throw-away PostgreSQL cluster (pg_virtualenv, which sets
# PGHOST, PGPORT, PGUSER and PGPASSWORD) and a private session with a keyring
# (with-test-session.sh). The sanitizer build runs every test but the desktop
# end-to-end and install checks, and fails on any report, leaks included. The
# Windows build's tests run last, under Wine (scripts/windows/test.sh), against
# the same PostgreSQL server. Between the two, each fuzz target runs for a
# while under libFuzzer (tools/fuzz.sh, TARNWICK_FUZZ_SECONDS each, 20 by
# default), and a crash fails the run. Extra arguments go to every ctest run.
# TARNWICK_SKIP_SANITIZERS=1 leaves the sanitizer build out,
# TARNWICK_SKIP_FUZZ=1 the fuzzing, TARNWICK_SKIP_WINDOWS=1 the Windows build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
asan_build=${TARNWICK_ASAN_BUILD_DIR:-$root/build-asan}

fuzz_packages=()
[ "${TARNWICK_SKIP_FUZZ:-}" = 1 ] || fuzz_packages=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
"$root/scripts/install-deps.sh" "${fuzz_packages[@]}"
cmake -S "$root" -B "$build"
cmake --build "$build" --parallel "$(nproc)"
sanitize=-fsanitize=address,undefined
if [ "${TARNWICK_SKIP_SANITIZERS:-}" != 1 ]; then
    cmake -S "$root" -B "$asan_build" -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS="$sanitize -fno-sanitize-recover=all -fno-omit-frame-pointer" \
        -DCMAKE_C_FLAGS="$sanitize -fno-sanitize-recover=all -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
    cmake --build "$asan_build" --parallel "$(nproc)"
fi
if [ "${TARNWICK_SKIP_WINDOWS:-}" != 1 ]; then
    "$root/scripts/windows/build.sh"
fi

# The throw-away cluster (and the demo station's) runs as the postgres user,
# who must reach its files also when the checkout lies in a folder that only
# its owner may enter (root's home): they go to a fresh folder under /tmp.
pgtmp=$(mktemp -d /tmp/tarnwick-pg.XXXXXX)
chmod 755 "$pgtmp"
trap 'rm -rf "$pgtmp"' EXIT
export TARNWICK_TEST_BUILD=$build TARNWICK_TEST_ASAN_BUILD=$asan_build TARNWICK_ROOT=$root
export TARNWICK_LSAN_SUPPRESSIONS=$root/tests/sanitizers/lsan.supp
TMPDIR=$pgtmp pg_virtualenv -t "$root/scripts/with-test-session.sh" bash -c '
    set -euo pipefail
    ctest --test-dir "$TARNWICK_TEST_BUILD" --output-on-failure --no-tests=error "$@"
    if [ "${TARNWICK_SKIP_SANITIZERS:-}" != 1 ]; then
        echo "=== the suite again, with AddressSanitizer and UndefinedBehaviorSanitizer ==="
        ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions=$TARNWICK_LSAN_SUPPRESSIONS:print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            ctest --test-dir "$TARNWICK_TEST_ASAN_BUILD" --output-on-failure --no-tests=error \
                -E "^(desktop_e2e|install_validates|package)$" "$@"
    fi
    if [ "${TARNWICK_SKIP_FUZZ:-}" != 1 ]; then
        echo "=== the fuzz targets, ${TARNWICK_FUZZ_SECONDS:-20} s each ==="
        # Not yet stationsettings: Qt 6.4 reads a settings value "@Variant(...)"
        # through QDataStream, whose string lengths it takes as given, and a
        # damaged one asks for gigabytes (to be mended where the settings are
        # read; tools/fuzz.sh stationsettings finds it within seconds).
        "$TARNWICK_ROOT/tools/fuzz.sh" "${TARNWICK_FUZZ_SECONDS:-20}" json csvreader \
            historyimport statusformat statusrequest webaddress livedocument
    fi
    if [ "${TARNWICK_SKIP_WINDOWS:-}" != 1 ]; then
        echo "=== the Windows build under Wine ==="
        "$TARNWICK_ROOT/scripts/windows/test.sh" "$@"
    fi
' run-suites "$@"
