#!/usr/bin/env bash
# Installs what building, running and testing the checker needs, from Debian's packages.
set -euo pipefail

packages=(
    # building
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libplist-dev libgtest-dev
    # the core against Apple's C++ library: libc++, and GoogleTest's source to build for it
    libc++-dev libc++abi-dev googletest
    # property-list fixtures; the renderer the Mac icon file is checked against its SVG with
    libplist-utils librsvg2-bin
    # the real window: display, accessibility bus, input and clipboard, private mounts
    xvfb xauth dbus dbus-x11 at-spi2-core python3-pyatspi python3-xlib xdotool xclip
    bubblewrap util-linux
    # packaging
    dpkg-dev file desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
