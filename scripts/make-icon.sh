#!/usr/bin/env bash
# Renders the window's images from their SVG sources: the application's icon at the sizes a
# window icon is shown, and each verdict's icon and each mark beside a version at one and two
# pixels a point, each as a PNG.
# The PNGs are committed, so that a build needs no SVG renderer; the build turns them into the
# ready pixels the Qt window shows, because an SVG read before the first paint would delay it
# and load the SVG plugin and its libraries. Needs rsvg-convert (Debian's librsvg2-bin); run it
# after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")/../app"

render() { # SVG SIZE PNG
    rsvg-convert --width "$2" --height "$2" "$1" --output "$3"
}

for size in 16 32 48 64; do
    render sierra-readiness.svg "$size" "icons/sierra-readiness-$size.png"
done
for svg in icons/verdict-*.svg icons/mark-*.svg; do
    render "$svg" 16 "${svg%.svg}.png"
    render "$svg" 32 "${svg%.svg}@2x.png"
done
