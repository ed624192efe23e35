#!/usr/bin/env bash
# Renders the window's images from their SVG sources: the application's icon at the sizes a
# window icon is shown, and each verdict's icon at one and two pixels a point, each as a PNG and
# as ready pixels (.rgba: the PNG's pixels, 8-bit red, green, blue and straight alpha, row by
# row, of a square image). The window shows the ready pixels, which it uses in place with no
# decoding, because every image read before the first paint delays it, and an SVG would also
# load the SVG plugin and its libraries; the files are committed, so that a build needs no
# renderer. Needs rsvg-convert (Debian's librsvg2-bin) and ImageMagick's stream; run it after
# changing an SVG.
set -euo pipefail
cd "$(dirname "$0")/../app"

render() { # SVG SIZE PNG
    rsvg-convert --width "$2" --height "$2" "$1" --output "$3"
}

# The ready pixels beside the window's PNG, which the window shows.
render_ready() { # SVG SIZE PNG
    render "$@"
    stream -map rgba -storage-type char "$3" "${3%.png}.rgba"
}

for size in 16 32 48 64; do
    render_ready sierra-readiness.svg "$size" "icons/sierra-readiness-$size.png"
done
for svg in icons/verdict-*.svg; do
    render_ready "$svg" 16 "${svg%.svg}.png"
    render_ready "$svg" 32 "${svg%.svg}@2x.png"
done
