#!/usr/bin/env bash
# Runs scripts/install-dependencies.sh against stand-ins for dpkg-query, apt-get, sudo and id,
# so that which packages it asks for, and how, is seen without touching this machine.
#
#   install_dependencies_test.sh SOURCE_DIR
set -euo pipefail

script=$1/scripts/install-dependencies.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir "$work/bin"
# Installed packages are the lines of $work/installed; every call is a line of $work/calls.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
grep -qxF -- "${@: -1}" "$STUB_DIR/installed" && echo "install ok installed"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUB_DIR/calls"
STUB
cat >"$work/bin/dpkg-deb" <<'STUB'
#!/usr/bin/env bash
echo "dpkg-deb $*" >>"$STUB_DIR/calls"
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo $1" >>"$STUB_DIR/calls"
exec "$@"
STUB
cat >"$work/bin/id" <<'STUB'
#!/usr/bin/env bash
echo "$STUB_UID"
STUB
chmod +x "$work/bin/"*

# Runs the script as user $1 with the packages of $2 (space-separated) installed, then its
# arguments; leaves its status in $status and its calls in $calls. libc++ 13 is unpacked, or
# found, below $work/libc++-13.
run_script() {
    local uid=$1 installed=$2
    shift 2
    tr ' ' '\n' <<<"$installed" >"$work/installed"
    : >"$work/calls"
    status=0
    STUB_DIR=$work STUB_UID=$uid SIERRA_LIBCXX13_PREFIX=$work/libc++-13 PATH="$work/bin:$PATH" \
        "$script" "$@" >/dev/null 2>&1 || status=$?
    calls=$(cat "$work/calls")
}

installed_packages() {
    grep -E '^apt-get (.* )?install ' <<<"$calls" | tr ' ' '\n' | grep -v -e '^-' -e '^apt-get$' -e '^install$' || true
}

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_asks_for() {
    local what=$1 package
    shift
    for package in "$@"; do
        installed_packages | grep -qxF "$package" || fail "$what: $package is not installed"
    done
}

expect_leaves_out() {
    local what=$1 package
    shift
    for package in "$@"; do
        ! installed_packages | grep -qxF "$package" || fail "$what: $package is installed"
    done
}

building=(cmake ninja-build g++ qt6-base-dev qt6-l10n-tools)
testing=(libgtest-dev libplist-dev clang xvfb python3-pyatspi lintian gobjc++ libgnustep-gui-dev gnustep-gui-runtime)

run_script 0 "" run
[ "$status" -eq 0 ] || fail "run: status $status"
expect_asks_for "run" "${building[@]}"
expect_leaves_out "run" "${testing[@]}"
[ "$(head -n 1 <<<"$calls")" = "apt-get update -qq" ] || fail "run: the lists are not updated first"

run_script 0 "" run test
expect_asks_for "run test" "${building[@]}" "${testing[@]}"

run_script 0 "" test
expect_asks_for "test" "${testing[@]}"
expect_leaves_out "test" "${building[@]}"

run_script 0 ""
expect_asks_for "no set named" "${building[@]}" "${testing[@]}"

run_script 0 "qt6-base-dev g++" run
expect_asks_for "run, partly installed" cmake ninja-build
expect_leaves_out "run, partly installed" qt6-base-dev g++

# Everything installed: nothing is asked of apt, so a machine without the network still builds.
all_run_packages=$(sed -n '/^run_packages=(/,/^)/p' "$script" | grep -v -e '=(' -e '^)' -e '#')
run_script 0 "$(tr '\n' ' ' <<<"$all_run_packages")" run
if [ "$status" -ne 0 ] || [ -n "$calls" ]; then
    fail "run, all installed: status $status, calls: $calls"
fi

# libc++ 13 conflicts with the system's libc++ in Debian's eyes, so the tests' set unpacks it
# beside it, once.
libcxx13=(libc++-13-dev libc++1-13 libc++abi-13-dev libc++abi1-13 libunwind-13 libunwind-13-dev)
run_script 0 "" test
grep -qxF "apt-get download -qq ${libcxx13[*]}" <<<"$calls" || fail "test: libc++ 13 is not downloaded"
grep -qE "^dpkg-deb -x .* $work/libc\+\+-13\$" <<<"$calls" || fail "test: libc++ 13 is not unpacked"
expect_leaves_out "test" "${libcxx13[@]}"
run_script 0 "" run
! grep -q -e "download" -e "dpkg-deb" <<<"$calls" || fail "run: libc++ 13 is unpacked"
mkdir -p "$work/libc++-13/usr/lib/llvm-13/include/c++/v1"
all_test_packages=$(sed -n '/^test_packages=(/,/^)/p' "$script" | grep -v -e '=(' -e '^)' -e '^ *#')
run_script 0 "$(tr '\n' ' ' <<<"$all_test_packages")" test
if [ "$status" -ne 0 ] || [ -n "$calls" ]; then
    fail "test, all installed and libc++ 13 unpacked: status $status, calls: $calls"
fi

run_script 1000 "" run
grep -qx "sudo apt-get" <<<"$calls" || fail "not root: apt-get is not run through sudo"

run_script 0 "" run tests
if [ "$status" -ne 2 ] || [ -n "$calls" ]; then
    fail "misspelt set: status $status, calls: $calls"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install-dependencies.sh: every case passes"
