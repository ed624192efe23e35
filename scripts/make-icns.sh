#!/usr/bin/env bash
# Makes the Mac bundle's icon file, packaging/macos/sierra-readiness.icns, from the application's
# SVG icon: each size a Mac shows, at one and two pixels a point, packed by scripts/pack-icns.py.
# The file is committed, so that a Mac build needs no renderer; run this after changing the SVG.
# With --check it changes nothing and fails when the committed file is not what the SVG gives.
# Needs rsvg-convert (Debian's librsvg2-bin) and python3.
set -euo pipefail
cd "$(dirname "$0")/.."

svg=app/sierra-readiness.svg
icns=packaging/macos/sierra-readiness.icns
# Another renderer draws other pixels from the same SVG, so the committed file is compared only
# where the one it was made with, Debian 12's, is at hand.
made_with="rsvg-convert version 2.54.7"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each type and the pixels of its image: 16, 32, 128, 256 and 512 points, each at 1x and 2x.
types=(icp4=16 ic11=32 icp5=32 ic12=64 ic07=128 ic13=256 ic08=256 ic14=512 ic09=512 ic10=1024)

pack() { # OUTPUT
    local elements=() entry type pixels png
    for entry in "${types[@]}"; do
        type=${entry%=*} pixels=${entry#*=}
        png=$work/$pixels.png
        [ -e "$png" ] || rsvg-convert --width "$pixels" --height "$pixels" "$svg" --output "$png"
        elements+=("$type=$png")
    done
    python3 scripts/pack-icns.py "$1" "${elements[@]}"
}

renderer=$(rsvg-convert --version)
if [ "${1:-}" = --check ]; then
    if [ "$renderer" != "$made_with" ]; then
        echo "$renderer is not the $made_with that made $icns: not compared" >&2
        exit 77
    fi
    pack "$work/fresh.icns"
    cmp --quiet "$work/fresh.icns" "$icns" \
        || { echo "$icns is not what $svg gives: run scripts/make-icns.sh" >&2; exit 1; }
    exit 0
fi
[ "$renderer" = "$made_with" ] || echo "Made with $renderer: set made_with in $0 to it" >&2
pack "$icns"
