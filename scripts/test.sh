#!/usr/bin/env bash
# Installs what is missing, builds the client and its tests, and runs the whole
# test suite with the services it needs. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build"
cmake --build "$build" --parallel "$(nproc)"
"$root/scripts/with-test-session.sh" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error "$@"
