#!/usr/bin/env bash
# Builds the Debian binary package from this checkout, and leaves
# tarnwick-desktop_<version>_<arch>.deb in build/package/. Installs the build
# dependencies with apt-get where they are missing. The version is the
# project's (CMakeLists.txt), written into a copy of debian/changelog.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/package

# The packaging tools, then the build dependencies that debian/control names.
"$root/scripts/install-deps.sh" --only dpkg-dev debhelper fakeroot lintian
unmet=$(cd "$root" && dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
    sed 's/([^)]*)//g') || true
# shellcheck disable=SC2086 # one word a package
[ -z "$unmet" ] || "$root/scripts/install-deps.sh" --only $unmet

version=$(sed -n 's/^project(tarnwick-desktop VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }

# The package is built from a copy of the tree, so that the checkout stays as
# it is: the files git knows (and new ones not ignored), or all but the build
# folders where this is no git checkout.
rm -rf "$out"
mkdir -p "$out/src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard \
        | (cd "$root" && tar --null -T - -cf -) | tar -C "$out/src" -xf -
else
    tar -C "$root" --exclude='./build*' -cf - . | tar -C "$out/src" -xf -
fi
sed -i "1s/([^)]*)/($version)/" "$out/src/debian/changelog"

(
    cd "$out/src"
    DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b
)
rm -rf "$out/src"
ls "$out"/tarnwick-desktop_"$version"_*.deb
