#!/usr/bin/env bash
# Makes docs/screenshot.png: the client on the demo station, on a virtual X
# server with a system tray, with the tray icon's tool tip showing. Build the
# client and the demo station first.
#
# tools/screenshot.sh de makes docs/screenshot-de.png instead: the client in
# German (any shipped language works), on the 24-hour clock.
#
# tools/screenshot.sh tray-light and tray-dark make docs/tray-light.png and
# docs/tray-dark.png: the temperature in the tray, on a light and on a dark
# panel, four times enlarged.
set -euo pipefail
language=${1:-}
panel=
case $language in
tray-light) panel=light tint=0xf2f2f2 language= ;;
tray-dark) panel=dark tint=0x303030 language= ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
state=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-shot.XXXXXX")
client_pid=
cleanup() {
    [ -z "$client_pid" ] || kill "$client_pid" 2>/dev/null || true
    "$root/tools/demo-station.sh" stop "$state" || true
    "$root/tests/services/xserver.sh" stop "$state/x" || true
    rm -rf "$state"
}
trap cleanup EXIT

"$root/tests/services/xserver.sh" start "$state/x" --tray ${panel:+"$tint"}
export DISPLAY=$(sed -n 's/^DISPLAY=//p' "$state/x/env")
TARNWICK_DEMO_STATION=$build/tools/demostation/tarnwick-demo-station \
    "$root/tools/demo-station.sh" start "$state"
output=$root/docs/screenshot.png
if [ -n "$language" ]; then
    output=$root/docs/screenshot-$language.png
    printf '[Units]\nclock=24-hour\n' >>"$state/client/tarnwick-desktop.ini"
fi
if [ -n "$panel" ]; then
    output=$root/docs/tray-$panel.png
    printf '[Tray]\nicon_shows=temperature\npanel=%s\n' "$panel" >>"$state/client/tarnwick-desktop.ini"
fi
(cd "$state/client" && DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
    LANGUAGE=$language LANG=${language:+$language.UTF-8} \
    exec "$build/src/app/tarnwick-desktop" >/dev/null 2>&1) &
client_pid=$!
sleep 8 # a few readings, so that the window shows a pushed one
if [ -n "$panel" ]; then
    import -window root "$state/screen.png"
    # The panel's right end, with the icon, enlarged without smoothing.
    convert "$state/screen.png" -crop 24x24+1000+0 +repage -filter point -resize 400% "$output"
    echo "screenshot: $output"
    exit 0
fi
xdotool mousemove 1011 12
sleep 2 # the tool tip's own delay
import -window root "$state/screen.png"
# The desktop behind the window in a calm colour, then the top of the screen.
convert "$state/screen.png" -fill '#2f4f6f' -draw 'color 600,600 floodfill' \
    -crop 1024x300+0+0 +repage "$output"
echo "screenshot: $output"
