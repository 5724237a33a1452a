#!/usr/bin/env bash
# client-e2e.sh DEPLOY_DIR E2EHELPER_EXE ARTIFACTS
# The deployed Windows client under Wine as a user meets it, run by
# scripts/windows/test.sh (WINEPREFIX, DISPLAY) against the test PostgreSQL
# server (PG*): settings in the registry with a database station (its
# password in the credential store alone) and a web station; its icon in the
# tray, its readings, --print from a second process answered through the
# pipe, a second start showing the first's window, Quit from the tray's menu;
# --version and --help in a console. A screenshot goes to ARTIFACTS.
set -euo pipefail
deploy=$(realpath "$1")
helper=$(realpath "$2")
artifacts=$(realpath -m "$3")
client=$deploy/tarnwick-desktop.exe
# The deployed folder needs nothing from the build tree or the SDK; the
# helper of the build tree does.
build_path=${WINEPATH:-}
unset WINEPATH
: "${WINEPREFIX:?run through scripts/windows/test.sh}" "${PGPORT:?run through scripts/test.sh}"

work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-windows-e2e.XXXXXX")
database=tarnwick_windows_e2e
password="e2e-$RANDOM-pässwort"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    pkill -f '[t]arnwick-desktop[.]exe' 2>/dev/null || true
    wait 2>/dev/null || true
    dropdb --if-exists "$database" 2>/dev/null || true
    psql -q -c "DROP ROLE IF EXISTS tarnwick_windows_viewer" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/client.log" ] && tail -20 "$work/client.log" >&2; exit 1; }
waitFor() { # seconds command...
    local seconds=$1; shift
    for _ in $(seq $((seconds * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}
visible() { xdotool search --onlyvisible --name "$1"; }

# A web station on this side, as a station's web interface on the network.
mkdir -p "$work/www/data/garden" "$work/cwd"
cat >"$work/www/data/garden/live.json" <<JSON
{"temperature": 25.5, "relative_humidity": 40, "dew_point": 11.0, "wind_chill": 25.5,
 "apparent_temperature": 26.0, "absolute_pressure": 1012.0, "average_wind_speed": 1.0,
 "gust_wind_speed": 2.0, "wind_direction": "NNE", "time_stamp": "12:00:00", "age": 5}
JSON
webport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server "$webport" --bind 127.0.0.1 --directory "$work/www" >/dev/null 2>&1 &
web=$!
pids+=("$web")

# A database station whose user has a password of its own.
here=$(cd "$(dirname "$0")/.." && pwd)
dropdb --if-exists "$database"
createdb "$database"
psql -q -v ON_ERROR_STOP=1 -d "$database" -f "$here/data/schema-v2.sql" \
    -f "$here/data/notify-trigger.sql" -c "
    INSERT INTO station (code) VALUES ('WIN1');
    INSERT INTO live_data (station_id, download_timestamp, relative_humidity, temperature,
        absolute_pressure, average_wind_speed, gust_wind_speed, wind_direction)
    VALUES (1, now(), 80, 12.4, 1003.5, 2.5, 7.5, 270);
    DROP ROLE IF EXISTS tarnwick_windows_viewer;
    CREATE ROLE tarnwick_windows_viewer LOGIN PASSWORD '$password';
    GRANT SELECT ON ALL TABLES IN SCHEMA public TO tarnwick_windows_viewer;" >/dev/null

# The settings in the registry, as the settings dialog leaves them (and the
# note on closing to the tray seen); the password through the client's own
# credential store.
wine reg delete 'HKCU\Software\velmora' /f >/dev/null 2>&1 || true
cat >"$work/settings.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\velmora\\tarnwick\\SingleShot]
"first_run"="true"
"close_to_systray_info"="true"

[HKEY_CURRENT_USER\\Software\\velmora\\tarnwick\\DataSource]
"type"="0"

[HKEY_CURRENT_USER\\Software\\velmora\\tarnwick\\DataSource\\Database]
"name"="$database"
"hostname"="127.0.0.1"
"port"="$PGPORT"
"username"="tarnwick_windows_viewer"
"station"="WIN1"

[HKEY_CURRENT_USER\\Software\\velmora\\tarnwick\\Stations]
"size"="1"

[HKEY_CURRENT_USER\\Software\\velmora\\tarnwick\\Stations\\1]
"type"="1"
"url"="http://127.0.0.1:$webport/data/garden/"
"title"="Garden"
"id"="g"
REG
# regedit reads a REGEDIT4 file in the system's code page: the station's
# name, which it has no room for, is written with reg.
wine regedit /S "$(winepath -w "$work/settings.reg")"
wine reg add 'HKCU\Software\velmora\tarnwick\Stations\1' /v title /d 'Gärten Ω 天気' /f >/dev/null
(cd "$work/cwd" && WINEPATH=$build_path wine "$helper" store-password "$password") ||
    fail "the password was not stored"
registry() { wine reg query 'HKCU\Software\velmora' /s 2>/dev/null | tr -d '\r'; }
registry | grep -q 'WIN1' || fail "the settings are not in the registry"

# The client, from a folder of the user's; PGPASSWORD is the test's, not its.
cd "$work/cwd"
env -u PGPASSWORD WINEQT_LOGGING_RULES='tarnwick.*=true' WINEQT_FORCE_STDERR_LOGGING=1 \
    wine "$client" >"$work/client.log" 2>&1 &
pids+=("$!")
waitFor 30 xdotool search --name '^Wine System Tray$' || fail "no icon in the tray"
waitFor 30 visible '^tarnwick - WIN1$' || fail "no window of the database station"
print() { env -u PGPASSWORD timeout 20 wine "$client" "$@" 2>&1 | tr -d '\r'; }
printsIn() { # seconds expected arguments...
    local seconds=$1 expected=$2; shift 2
    for _ in $(seq "$seconds"); do
        [ "$(print "$@")" = "$expected" ] && return 0
        sleep 1
    done
    return 1
}
printsIn 30 '12.4°C' --print '{temperature}' --station WIN1 ||
    fail "no reading of the database station: $(print --print '{temperature}' --station WIN1)"
printsIn 30 '25.5°C' --print '{temperature}' --station 'Gärten Ω 天気' ||
    fail "no reading of the web station: $(print --print '{temperature}' --station 'Gärten Ω 天気')"
sleep 1
mkdir -p "$artifacts"
import -window root "$artifacts/windows-client.png"

# The running client answers, through its pipe: with the web station's
# server gone, a command reading the source itself would find nothing.
kill "$web"
[ "$(print --print '{station} ☂ {temperature}' --station 'Gärten Ω 天気')" = "Gärten Ω 天気 ☂ 25.5°C" ] ||
    fail "--print was not answered by the running client"
[ "$(print --json --station WIN1 | python3 -c 'import json,sys; print(json.load(sys.stdin)["humidity"])')" = 80 ] ||
    fail "--json was not answered"

# The password is the credential store's alone.
registry | grep -qF "$password" && fail "the password is in the registry"
[ -z "$(find "$work/cwd" "$deploy" -name '*.ini')" ] || fail "an INI file was written"
grep -qF "$password" "$work/client.log" && fail "the password is in the client's output"

# Closed to the tray, shown again by a second start, which ends at once.
WINEPATH=$build_path wine "$helper" close-window 'tarnwick - WIN1' || fail "no window to close"
waitFor 10 sh -c "! xdotool search --onlyvisible --name '^tarnwick - WIN1$'" || fail "the window did not close"
timeout 30 wine "$client" >/dev/null 2>&1 || fail "the second start did not end by itself"
waitFor 10 visible '^tarnwick - WIN1$' || fail "the second start did not show the first's window"

# Quit, from the first icon's menu (the last item).
tray=$(xdotool search --name '^Wine System Tray$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$tray")"
xdotool mousemove $((X + 8)) $((Y + 10)) click 3
waitFor 10 xdotool search --onlyvisible --name '^tarnwick-desktop$' || fail "no menu on the tray icon"
menu=$(xdotool search --onlyvisible --name '^tarnwick-desktop$' | tail -n 1)
eval "$(xdotool getwindowgeometry --shell "$menu")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
waitFor 15 sh -c "! pgrep -f '[t]arnwick-desktop[.]exe' >/dev/null" || fail "Quit did not end the client"

# Console commands print in a console and end; none opens a message box.
version=$(timeout 20 wine cmd /c "$(winepath -w "$client")" --version | tr -d '\r') ||
    fail "--version did not end"
[ "$version" = "tarnwick-desktop ${TARNWICK_VERSION:?}" ] || fail "--version printed: $version"
timeout 20 wine cmd /c "$(winepath -w "$client")" --help | tr -d '\r' | grep -q '^Usage: ' ||
    fail "--help printed no usage"
echo "client-e2e: passed"
