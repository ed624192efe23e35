#!/usr/bin/env bash
# Renders the window icon from the application's SVG icon. The window shows a PNG because Qt
# reads PNG by itself, while an SVG would load the SVG plugin and its libraries at every start.
# Needs rsvg-convert (Debian's librsvg2-bin); run it after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."

rsvg-convert --width 128 --height 128 app/sierra-readiness.svg --output app/sierra-readiness.png
