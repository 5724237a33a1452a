#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the client, the test suite and the
# benchmarks need and is not installed yet, and any further packages named as
# arguments; with --only, just the packages named. Works as root and through
# sudo; does nothing when all are present.
set -euo pipefail

if [ "${1:-}" = --only ]; then
    shift
    packages=("$@")
else
    packages=(
        # build
        build-essential cmake pkg-config
        qt6-base-dev qt6-base-dev-tools qtkeychain-qt6-dev libecpg-dev libpq-dev libxcb1-dev
        libsqlite3-dev
        # translations: lupdate and lrelease, and Qt's own translations of its texts
        qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
        # run time: the Secret Service backend of the credential store, and the
        # SQLite driver of the readings history
        libsecret-1-0 libqt6sql6-sqlite
        # test services: PostgreSQL, keyring, D-Bus, X server with a system tray
        postgresql postgresql-common gnome-keyring libsecret-tools dbus dbus-x11
        xvfb xauth trayer xdotool x11-utils imagemagick librsvg2-bin libx11-dev xsettingsd
        # the tests' StatusNotifierItem watcher and notification server, and a
        # real panel (Xfce's) that comes after the client
        python3 python3-dbus python3-gi xfce4-panel
        # a Wayland compositor without a screen, and Qt's Wayland platform
        weston qt6-wayland
        # validation of the installed desktop files; the Debian package and its checks
        desktop-file-utils appstream debhelper dpkg-dev fakeroot lintian
        # fonts, so that widgets render text under Xvfb and offscreen
        fonts-dejavu-core
        # benchmarks
        libbenchmark-dev
        # the Windows build (scripts/windows/), and Wine to run it
        ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
        binutils-mingw-w64-x86-64 qt6-tools-dev-tools wine wine64
        "$@"
    )
fi

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$pkg")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
    sudo=(sudo)
fi

# Another apt (unattended upgrades on a fresh machine) may hold the package
# manager's locks: apt waits for dpkg's, and a run that finds the lists'
# lock taken is tried again, for up to ten minutes in all.
apt() {
    local output tries=0
    while :; do
        if output=$("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1); then
            printf '%s\n' "$output"
            return 0
        fi
        if ! grep -q "Could not get lock" <<<"$output" || [ $((tries += 1)) -gt 120 ]; then
            printf '%s\n' "$output" >&2
            return 1
        fi
        echo "install-deps: another package manager runs; waiting for it" >&2
        sleep 5
    done
}

echo "install-deps: installing ${missing[*]}"
apt update -q
apt install -y -q --no-install-recommends "${missing[@]}"
