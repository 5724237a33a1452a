#!/usr/bin/env bash
# Renders every SVG icon under src/resources/icons to the 16x16 PNG the client
# uses and to the 32x32 @2x PNG that HiDPI screens get, the three tray pictures
# also in the sizes that tray hosts ask for (22 to 64 px, in icons/sizes), and
# the tray picture to the application icons in packaging/icons. Run it after editing an SVG and
# commit the PNGs with it (the build does not render them).
set -euo pipefail
cd "$(dirname "$0")/../src/resources/icons"
command -v rsvg-convert >/dev/null || { echo "render-icons: rsvg-convert missing (package librsvg2-bin)" >&2; exit 1; }
for svg in *.svg; do
    name=${svg%.svg}
    rsvg-convert -w 16 -h 16 -f png -o "$name.png" "$svg"
    rsvg-convert -w 32 -h 32 -f png -o "$name@2x.png" "$svg"
done

mkdir -p sizes
for name in systray_icon systray_icon_warning systray_subzero; do
    for size in 22 24 32 48 64; do
        rsvg-convert -w "$size" -h "$size" -f png -o "sizes/$name-$size.png" "$name.svg"
    done
done

for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" -f png -o "../../../packaging/icons/tarnwick-desktop-$size.png" \
        systray_icon.svg
done
