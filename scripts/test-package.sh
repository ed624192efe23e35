#!/usr/bin/env bash
# Builds the Debian package, installs it the way a user would, checks what it puts in place and
# that the installed application starts, then removes it and checks that nothing is left.
# Run as root on a Debian 12 machine: it installs and removes a system package.
#
#   scripts/test-package.sh [build-directory]     (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."

package=sierra-readiness
build=${1:-build-package}
binary=/usr/bin/sierra-readiness
desktop_entry=/usr/share/applications/sierra-readiness.desktop
icon=/usr/share/icons/hicolor/scalable/apps/sierra-readiness.svg
metainfo=/usr/share/metainfo/io.github.sierrareadiness.SierraReadiness.metainfo.xml
installed_files=("$binary" "$desktop_entry" "$icon" "$metainfo")

fail() {
    echo "test-package: $*" >&2
    exit 1
}

is_installed() {
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"
}

remove_package() {
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >/dev/null
}

# A failed check must not leave the package on the machine.
remove_if_installed() {
    if is_installed; then remove_package; fi
}

build_package() {
    cmake --preset package -B "$build" >/dev/null
    cmake --build "$build"
    rm -f "$build"/"$package"_*.deb
    (cd "$build" && cpack -G DEB >/dev/null)
    debs=("$PWD/$build"/"$package"_*.deb)
    [ -f "${debs[0]}" ] || fail "cpack made no package in $build"
    deb=${debs[0]}
}

is_expected() {
    local file
    for file in "${installed_files[@]}"; do
        [ "$file" = "$1" ] && return 0
    done
    return 1
}

check_installed_files() {
    for file in "${installed_files[@]}"; do
        [ -f "$file" ] || fail "the package did not install $file"
    done
    [ -x "$binary" ] || fail "$binary is not executable"

    # Anything the package holds beyond these files is a leak from the build tree.
    local unexpected
    unexpected=$(dpkg-query -L "$package" | while read -r path; do
        [ -d "$path" ] || is_expected "$path" || echo "$path"
    done)
    [ -z "$unexpected" ] || fail "the package installs files it should not: $unexpected"
}

check_desktop_files() {
    local report
    report=$(desktop-file-validate "$desktop_entry" 2>&1) || fail "$report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
}

# The application has no command-line option to make it quit, so it counts as started when it
# is still running after two seconds; timeout then stops it and answers 124.
check_binary_starts() {
    local log status=0
    log=$(mktemp)
    QT_QPA_PLATFORM=offscreen timeout --kill-after=5 2 "$binary" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 124 ]; then
        cat "$log" >&2
        rm -f "$log"
        fail "$binary ended by itself with status $status instead of staying up"
    fi
    rm -f "$log"
}

check_removed() {
    is_installed && fail "$package is still installed after its removal"
    for file in "${installed_files[@]}"; do
        [ ! -e "$file" ] || fail "$file is left after the package was removed"
    done
}

[ "$(id -u)" -eq 0 ] || fail "run as root: it installs and removes a system package"
is_installed && fail "$package is already installed; remove it first, this test installs its own"

scripts/install-dependencies.sh
build_package
echo "== installing $deb"
trap remove_if_installed EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
check_installed_files
check_desktop_files
check_binary_starts
echo "== removing $package"
remove_package
check_removed
echo "== $package: installs, validates, starts and removes cleanly"
