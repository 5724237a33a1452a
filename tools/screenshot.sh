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
#
# tools/screenshot.sh history makes docs/history.png: the History window, after
# the demo station replayed the last 72 hours (a few minutes), with the pointer
# on the temperature chart; then docs/history-windrose.png,
# docs/history-records.png and docs/history-climate.png, its other pages.
#
# tools/screenshot.sh stations makes docs/stations-tray.png: two demo stations,
# the first and a further one ("Allotment", on a shorter day), their
# temperatures in the tray and the further one's tool tip.
set -euo pipefail
[ -z "${TARNWICK_TRACE:-}" ] || set -x
language=${1:-}
panel=
history=
stations=
station_options=()
case $language in
tray-light) panel=light tint=0xf2f2f2 language= ;;
tray-dark) panel=dark tint=0x303030 language= ;;
history) history=yes language= station_options=(--past-hours 72 --day-minutes 1440) ;;
stations) stations=yes language= ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
state=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-shot.XXXXXX")
client_pid=
cleanup() {
    [ -z "$client_pid" ] || kill "$client_pid" 2>/dev/null || true
    "$root/tools/demo-station.sh" stop "$state" || true
    [ -z "$stations" ] || "$root/tools/demo-station.sh" stop "$state/allotment" || true
    "$root/tests/services/xserver.sh" stop "$state/x" || true
    rm -rf "$state"
}
trap cleanup EXIT

"$root/tests/services/xserver.sh" start "$state/x" --tray ${panel:+"$tint"}
export DISPLAY=$(sed -n 's/^DISPLAY=//p' "$state/x/env")
TARNWICK_DEMO_STATION=$build/tools/demostation/tarnwick-demo-station \
    "$root/tools/demo-station.sh" start "$state" database "${station_options[@]}"
output=$root/docs/screenshot.png
if [ -n "$language" ]; then
    output=$root/docs/screenshot-$language.png
    printf '[Units]\nclock=24-hour\n' >>"$state/client/tarnwick-desktop.ini"
fi
if [ -n "$panel" ]; then
    output=$root/docs/tray-$panel.png
    printf '[Tray]\nicon_shows=temperature\npanel=%s\n' "$panel" >>"$state/client/tarnwick-desktop.ini"
fi
if [ -n "$stations" ]; then
    output=$root/docs/stations-tray.png
    mkdir -p "$state/allotment"
    TARNWICK_DEMO_STATION=$build/tools/demostation/tarnwick-demo-station \
        "$root/tools/demo-station.sh" start "$state/allotment" database --station ALLOT \
        --day-minutes 7
    further=$state/allotment/client/tarnwick-desktop.ini
    {
        printf '[Tray]\nicon_shows=temperature\n\n[Stations]\nsize=1\n1\\type=0\n1\\title=Allotment\n'
        for key in name hostname port username station; do
            printf '1\\Database\\%s=%s\n' "$key" "$(sed -n "s/^Database\\\\$key=//p" "$further")"
        done
    } >>"$state/client/tarnwick-desktop.ini"
fi
(cd "$state/client" && DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
    LANGUAGE=$language LANG=${language:+$language.UTF-8} \
    exec "$build/src/app/tarnwick-desktop" >/dev/null 2>&1) &
client_pid=$!
if [ -n "$history" ]; then
    output=$root/docs/history.png
    for _ in $(seq 1800); do
        grep -q "now in real time" "$state/station.log" && break
        sleep 0.2
    done
    grep -q "now in real time" "$state/station.log" || { echo "screenshot: no replay" >&2; exit 1; }
    sleep 2 # the last replayed readings into the history
    main=$(xdotool search --sync --onlyvisible --name '^tarnwick - ' | head -n1)
    xdotool windowfocus --sync "$main" key ctrl+h
    window=$(xdotool search --sync --onlyvisible --name '^tarnwick History$' | head -n1)
    # At the size it opens with, which fits its tables.
    xdotool windowmove "$window" 0 0
    sleep 1
    # The pointer on the temperature chart, three quarters along.
    xdotool mousemove 470 200
    sleep 1
    import -window "$window" "$output"
    echo "screenshot: $output"
    # The other pages, by their tabs.
    for page in windrose:${TARNWICK_TAB_WINDROSE:-117} records:${TARNWICK_TAB_RECORDS:-195} \
        climate:${TARNWICK_TAB_CLIMATE:-266}; do
        xdotool mousemove "${page#*:}" "${TARNWICK_TAB_Y:-86}" click 1
        sleep 1
        import -window "$window" "$root/docs/history-${page%%:*}.png"
        echo "screenshot: $root/docs/history-${page%%:*}.png"
    done
    exit 0
fi
sleep 8 # a few readings, so that the window shows a pushed one
if [ -n "$panel" ]; then
    import -window root "$state/screen.png"
    # The panel's right end, with the icon, enlarged without smoothing.
    convert "$state/screen.png" -crop 24x24+1000+0 +repage -filter point -resize 400% "$output"
    echo "screenshot: $output"
    exit 0
fi
# The rightmost icon's tool tip; with two stations, the further one's to its left.
xdotool mousemove $([ -n "$stations" ] && echo 987 || echo 1011) 12
sleep 2 # the tool tip's own delay
import -window root "$state/screen.png"
# The desktop behind the window in a calm colour, then the top of the screen.
convert "$state/screen.png" -fill '#2f4f6f' -draw 'color 600,600 floodfill' \
    -crop 1024x300+0+0 +repage "$output"
# With two stations, the tray's end, twice as large.
[ -z "$stations" ] || convert "$output" -crop 400x130+624+0 +repage -filter point -resize 200% "$output"
echo "screenshot: $output"
