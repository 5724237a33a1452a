#!/usr/bin/env bash
# Installs what is missing, builds the client and its tests, and runs the whole
# test suite with the services it needs: a throw-away PostgreSQL cluster
# (pg_virtualenv, which sets PGHOST, PGPORT, PGUSER and PGPASSWORD), and a
# private session with a keyring (with-test-session.sh). Extra arguments go to
# ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build"
cmake --build "$build" --parallel "$(nproc)"
mkdir -p "$build/pgtmp"
TMPDIR=$build/pgtmp pg_virtualenv -t \
    "$root/scripts/with-test-session.sh" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error "$@"
