#!/usr/bin/env bash
# Builds the Debian package and lets lintian judge it (any error or warning fails), installs it
# the way a user would, checks what it puts in place, that the installed binary is hardened and
# that it starts, then removes it and checks that nothing is left.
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
manual_page=/usr/share/man/man1/sierra-readiness.1.gz
documents=(/usr/share/doc/sierra-readiness/copyright /usr/share/doc/sierra-readiness/changelog.gz)
installed_files=("$binary" "$desktop_entry" "$icon" "$metainfo" "$manual_page" "${documents[@]}")
# Another engineer's apt run may hold the dpkg lock for a while; wait for it instead of failing.
apt_options=(-y -qq -o DPkg::Lock::Timeout=300)

fail() {
    echo "test-package: $*" >&2
    exit 1
}

is_installed() {
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"
}

remove_package() {
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" "$package" >/dev/null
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

# lintian runs the checks that Debian's archive runs; a tag that a CPack-built package cannot
# avoid would be overridden in the package itself, with the reason, never here.
check_lintian() {
    echo "== lintian $deb"
    lintian --fail-on error,warning "$deb" || fail "lintian rejects $deb"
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

# The flags of cmake/hardening.cmake, seen in the installed binary itself: a position-independent
# executable, relocations made read-only after loading (RELRO with immediate binding), a stack
# that cannot be executed, and the stack protector's check. Fortified calls leave a trace only
# where a buffer's size is known when compiling, which C++ containers seldom give, so the
# compile commands of the build show them instead.
check_hardening() {
    local header dynamic segments symbols
    header=$(readelf -hW "$binary")
    dynamic=$(readelf -dW "$binary")
    segments=$(readelf -lW "$binary")
    symbols=$(readelf --dyn-syms -W "$binary")
    grep -Eq 'Type: +DYN' <<<"$header" || fail "$binary is not a position-independent executable"
    grep -q GNU_RELRO <<<"$segments" || fail "$binary has no read-only relocations (RELRO)"
    grep -Eq 'BIND_NOW|Flags:.* NOW' <<<"$dynamic" || fail "$binary is not bound immediately (-z now)"
    grep -E 'GNU_STACK' <<<"$segments" | grep -Eq ' RW +0x' || fail "$binary has an executable stack"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$binary has no stack protector"
    check_compile_commands -D_FORTIFY_SOURCE=2 -fstack-protector-strong
}

check_compile_commands() {
    local commands flag
    commands=$(grep '"command":' "$build/compile_commands.json")
    for flag in "$@"; do
        if grep -v -q -e "$flag" <<<"$commands"; then
            fail "a compile command of $build lacks $flag"
        fi
    done
}

# man finds the page where it looks for section 1, and renders it without a warning.
check_manual_page() {
    local found warnings
    found=$(man -w sierra-readiness) || fail "man does not find sierra-readiness(1)"
    [ "$found" = "$manual_page" ] || fail "man finds sierra-readiness(1) at $found, not $manual_page"
    warnings=$(MANWIDTH=80 man --warnings -l "$manual_page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$manual_page renders with warnings: $warnings"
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

scripts/install-dependencies.sh run test
build_package
check_lintian
echo "== installing $deb"
trap remove_if_installed EXIT
DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "$deb" >/dev/null
check_installed_files
check_hardening
check_manual_page
check_desktop_files
check_binary_starts
echo "== removing $package"
remove_package
check_removed
echo "== $package: passes lintian, installs hardened, validates, starts and removes cleanly"
