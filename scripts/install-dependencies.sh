#!/usr/bin/env bash
# Installs from Debian's packages what the checker needs, in two sets:
#
#   scripts/install-dependencies.sh run        building and running the application
#   scripts/install-dependencies.sh run test   and everything the tests and CI's checks use
#
# With no set named, both are installed.
set -euo pipefail

run_packages=(
    cmake ninja-build g++
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # lrelease, which compiles the window's translations into the binary
    qt6-l10n-tools
    # the demo's sandbox, which shows a sample Mac's files on the three paths
    bubblewrap
)

test_packages=(
    libgtest-dev
    # libplist reads the Mac bundle's Info.plist back in a test
    pkg-config libplist-dev
    # the second compiler with libFuzzer and the sanitizers' runtimes
    clang libclang-rt-14-dev
    # the core against Apple's C++ library: libc++, and GoogleTest's source to build for it;
    # clang 13, the nearest to Xcode 13's compiler, with its libc++ below
    libc++-dev libc++abi-dev googletest clang-13
    # the AppKit application on GNUstep: Objective-C++, the libraries, the X backend and the
    # services that carry the clipboard (gpbs) and notifications (gdnc)
    gobjc++ gnustep-make libgnustep-base-dev libgnustep-gui-dev gnustep-back0.29
    gnustep-base-runtime gnustep-gui-runtime
    # property-list fixtures; the renderer the Mac icon file is checked against its SVG with
    libplist-utils librsvg2-bin
    # the real window: display, accessibility bus, input and clipboard, private mounts
    xvfb xauth dbus dbus-x11 at-spi2-core python3-pyatspi python3-xlib xdotool xclip
    util-linux
    # the Debian package: building, validating its files, lintian, the manual page
    dpkg-dev file desktop-file-utils appstream lintian man-db
)

# libc++ 13 for clang 13 (the libcxx-13 preset). Debian declares it in conflict with the libc++
# above, although their files do not clash (each lives under /usr/lib/llvm-N), so it is unpacked
# into a folder of its own instead of installed.
libcxx13_packages=(libc++-13-dev libc++1-13 libc++abi-13-dev libc++abi1-13 libunwind-13 libunwind-13-dev)
libcxx13_prefix=${SIERRA_LIBCXX13_PREFIX:-/opt/libc++-13}

usage() {
    echo "usage: $0 [run] [test]" >&2
    exit 2
}

packages=()
unpack_libcxx13=false
[ $# -gt 0 ] || set -- run test
for wanted in "$@"; do
    case $wanted in
        run) packages+=("${run_packages[@]}") ;;
        test)
            packages+=("${test_packages[@]}")
            [ -d "$libcxx13_prefix/usr/lib/llvm-13/include/c++/v1" ] || unpack_libcxx13=true
            ;;
        *) usage ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || [ "$unpack_libcxx13" = true ] || exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$unpack_libcxx13" = true ]; then
    downloads=$(mktemp -d)
    trap 'rm -rf "$downloads"' EXIT
    # apt's download user must be able to write there.
    chmod 777 "$downloads"
    (cd "$downloads" && apt-get download -qq "${libcxx13_packages[@]}")
    for package in "$downloads"/*.deb; do
        "${as_root[@]}" dpkg-deb -x "$package" "$libcxx13_prefix"
    done
fi
