#!/usr/bin/env bash
# package-test.sh SOURCE_DIR APP_ID SERVICES_DIR
# The Debian package from end to end, as a user meets it: built from the
# checkout with scripts/package.sh, checked by lintian, installed with apt-get,
# its installed files validated, the installed client started from /usr/bin on
# the test X server (DISPLAY) with a StatusNotifierItem host on this private
# session bus against a station in the test database (PG* variables), in German;
# then purged, leaving none of its files. Needs root or sudo, as apt-get does.
set -euo pipefail
root=$1
id=$2
services=$3
package=tarnwick-desktop
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-package.XXXXXX")
database=tarnwick_package_$$
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    # The machine is left as it was, also when a check failed.
    if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -q installed; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$package" >/dev/null
    fi
    dropdb --if-exists "$database" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Built, and clean.
"$root/scripts/package.sh"
version=$(sed -n 's/^project(tarnwick-desktop VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
deb=$(ls "$root"/build/package/${package}_"$version"_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
lintian --fail-on error,warning "$deb" || fail "lintian: $deb"

# Installed like any package (dependencies and recommendations are already here).
if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -q installed; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$package" >/dev/null
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "$deb" >/dev/null
dpkg-query -L "$package" >"$work/files"
[ "$(command -v tarnwick-desktop)" = /usr/bin/tarnwick-desktop ] || fail "not in /usr/bin"
[ "$(tarnwick-desktop --version)" = "tarnwick-desktop $version" ] || fail "--version"
desktop-file-validate "/usr/share/applications/$id.desktop" || fail "desktop file"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" || fail "AppStream"
grep -q "<release version=\"$version\"" "/usr/share/metainfo/$id.metainfo.xml" ||
    fail "AppStream release is not $version"
for lang in de fr; do
    [ -s "/usr/share/$package/translations/tarnwick_$lang.qm" ] || fail "no $lang translation"
done
for size in 16 22 24 32 48 64 128 256; do
    [ -s "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no $size px icon"
done

# The installed client on a station of the test database, in German.
createdb "$database"
psql -q -v ON_ERROR_STOP=1 -d "$database" -f "$root/tests/data/schema-v2.sql" \
    -f "$root/tests/data/notify-trigger.sql" -c "
    INSERT INTO station (code) VALUES ('PKG1');
    INSERT INTO live_data (station_id, download_timestamp, indoor_relative_humidity,
        indoor_temperature, relative_humidity, temperature, absolute_pressure,
        average_wind_speed, gust_wind_speed, wind_direction, dew_point, wind_chill,
        apparent_temperature)
    VALUES (1, now(), 40, 20.5, 80, 12.25, 1003.5, 2.5, 7.5, 270, 9.25, 12, 11.5);" >/dev/null
mkdir -p "$work/cwd" "$work/home/.config" "$work/run"
chmod 700 "$work/run"
cat >"$work/cwd/tarnwick-desktop.ini" <<INI
[SingleShot]
first_run=true

[DataSource]
type=0
Database\\name=$database
Database\\hostname=$PGHOST
Database\\port=$PGPORT
Database\\username=$PGUSER
Database\\station=PKG1
INI
/usr/bin/python3 "$services/sni-host.py" "$work/host.log" &
pids+=($!)
# The tray must be there before the client looks for it.
for _ in $(seq 100); do
    grep -q '"ready"' "$work/host.log" 2>/dev/null && break
    sleep 0.1
done
grep -q '"ready"' "$work/host.log" || fail "the tray host did not start"
(
    cd "$work/cwd"
    exec env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
        QT_QPA_PLATFORM=xcb LANGUAGE=de /usr/bin/tarnwick-desktop --hidden
) >"$work/client.log" 2>&1 &
pids+=($!)

# What the tray shows: the reading and the menu, in German.
/usr/bin/python3 - "$work/host.log" <<'PY' || { cat "$work/client.log" >&2; fail "the installed client"; }
import json, sys, time
import dbus

bus = dbus.SessionBus()
deadline = time.monotonic() + 30
item, tip, labels = None, "", []

def registered():
    try:
        with open(sys.argv[1]) as log:
            for line in log:
                entry = json.loads(line)
                if "registered" in entry:
                    return entry["registered"]
    except FileNotFoundError:
        pass
    return None

def menu_labels(layout):
    found = [str(layout[1]["label"])] if "label" in layout[1] else []
    for child in layout[2]:
        found += menu_labels(child)
    return found

while time.monotonic() < deadline:
    item = item or registered()
    if item:
        properties = dbus.Interface(bus.get_object(item, "/StatusNotifierItem"),
                                    "org.freedesktop.DBus.Properties")
        tool_tip = properties.Get("org.kde.StatusNotifierItem", "ToolTip")
        tip = str(tool_tip[2]) + "\n" + str(tool_tip[3])
        menu = properties.Get("org.kde.StatusNotifierItem", "Menu")
        layout = dbus.Interface(bus.get_object(item, menu),
                                "com.canonical.dbusmenu").GetLayout(0, -1, [])[1]
        labels = menu_labels(layout)
        if "Temperatur: 12,3\u00a0°C (20,5\u00a0°C innen)" in tip and "_Beenden" in labels:
            print("installed client: %r; menu %s" % (tip, ", ".join(labels)))
            sys.exit(0)
    time.sleep(0.2)
print("no German reading in the tray: item %s, tool tip %r, menu %r" % (item, tip, labels))
sys.exit(1)
PY

# Purged: nothing of the package is left.
for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
wait 2>/dev/null || true
pids=()
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$package" >/dev/null
dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -q installed &&
    fail "still installed"
while IFS= read -r path; do
    # Folders such as /usr/share belong to others too; the package's files must go.
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        fail "left behind: $path"
    fi
done <"$work/files"
[ ! -e "/usr/share/$package" ] || fail "left behind: /usr/share/$package"
echo "package built, checked, installed, run and purged: $(basename "$deb")"
