#!/usr/bin/env bash
# The demo's own words, without building or starting anything: its list of sample Macs and its
# answers to a name it does not know and to a build that is not there.
#
#   demo_test.sh SOURCE_DIR
set -euo pipefail

demo=$1/scripts/demo.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

listing=$("$demo")
samples=$(find "$1/examples" -mindepth 1 -maxdepth 1 -type d | wc -l)
[ "$(tail -n +2 <<<"$listing" | wc -l)" -eq "$samples" ] || fail "not every sample is listed"
# Every description starts in the same column, after the longest name and two spaces.
columns=$(tail -n +2 <<<"$listing" | sed -E 's/^(  [^ ]+ +).*/\1/' | awk '{ print length($0) }' | sort -u)
[ "$(wc -l <<<"$columns")" -eq 1 ] || fail "the descriptions start in columns $(tr '\n' ' ' <<<"$columns")"
longest=$(find "$1/examples" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | awk '{ print length($0), $0 }' |
    sort -n | tail -n 1 | cut -d ' ' -f 2)
grep -q "^  $longest  [^ ]" <<<"$listing" || fail "the longest name, $longest, is not followed by two spaces"

status=0
"$demo" no-such-mac >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown sample: status $status"

status=0
said=$(BUILD_DIR="$work/no-build" "$demo" up-to-date 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "a missing build: status $status"
grep -qF "No application at $work/no-build/app/sierra-readiness" <<<"$said" || fail "a missing build: $said"
[ ! -e "$work/no-build" ] || fail "a missing build: something was made at BUILD_DIR"

[ "$failures" -eq 0 ] || exit 1
echo "demo.sh: every case passes"
