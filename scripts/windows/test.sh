#!/usr/bin/env bash
# test.sh [CTEST ARGUMENTS...]
# Runs the Windows build's tests (build.sh, build-windows/) under Wine, on an X
# server of their own, with the services of the run around it: the
# PostgreSQL server of the PG* variables (pg_virtualenv), on this machine's
# side as for a Windows machine on the network. One Wine prefix for all (made
# once, in the build folder), its server kept running between the tests, which
# run one at a time (wine-test.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${TARNWICK_WINDOWS_BUILD_DIR:-$root/build-windows}
toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
sdk=$(dirname "$toolchain")

export WINEPREFIX=${TARNWICK_WINE_PREFIX:-$build/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The programs of the build tree find Qt's DLLs and MinGW's run time here;
# the deployed folder needs none of it.
export WINEPATH="$(winepath -w "$sdk/bin" 2>/dev/null);Z:\\usr\\lib\\gcc\\x86_64-w64-mingw32\\12-posix;Z:\\usr\\x86_64-w64-mingw32\\lib"

# An X server for Wine's windows and its system tray.
display=
for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "test.sh: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$build/xvfb.log" 2>&1 &
xvfb=$!
stop() {
    wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
}
trap stop EXIT
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
export DISPLAY=$display
unset WAYLAND_DISPLAY

# The fonts of the offscreen tests: DejaVu Sans alone, the Linux tests' font.
fonts=$build/test-fonts
mkdir -p "$fonts"
for face in DejaVuSans DejaVuSans-Bold; do
    cp -u "/usr/share/fonts/truetype/dejavu/$face.ttf" "$fonts/"
done
TARNWICK_WINDOWS_TEST_FONTS=$(winepath -w "$fonts")
export TARNWICK_WINDOWS_TEST_FONTS

# A server of its own that stays between the tests (one left by the last
# program ends first).
wineserver -w
wineserver -p
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "test.sh: a Wine prefix in $WINEPREFIX"
    wine wineboot -i >/dev/null 2>&1
fi
# The prefix's services start now, not with the first test, whose output
# they would hold open (ctest would wait for its end for ever).
wine wineboot >/dev/null 2>&1

ctest --test-dir "$build" --output-on-failure --no-tests=error "$@"
