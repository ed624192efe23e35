#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time on its seed corpus.
# Usage: scripts/run-fuzzers.sh [seconds-per-fuzzer]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=build-fuzz
cmake --preset fuzz
cmake --build --preset fuzz --target text_fuzzer agent_config_fuzzer propertylist_fuzzer

root=$(pwd)
artifacts="$root/$build/fuzz-artifacts"
mkdir -p "$artifacts"

# New inputs go to a scratch corpus; a crashing input is kept in the build folder for the tests.
# libFuzzer reports every new input it finds: only its closing figures are shown, and its whole
# log when it fails.
run() {
    local fuzzer=$1 corpus=$2 dictionary=$3
    local scratch log status=0
    scratch=$(mktemp -d)
    log="$artifacts/$fuzzer.log"
    echo "== $fuzzer: ${seconds}s"
    "$root/$build/tests/fuzz/$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -max_len=65536 -dict="$root/$dictionary" -artifact_prefix="$artifacts/$fuzzer-" \
        -print_final_stats=1 "$scratch" "$root/$corpus" >"$log" 2>&1 || status=$?
    rm -rf "$scratch"
    if [ "$status" -ne 0 ]; then
        cat "$log"
        return "$status"
    fi
    grep -E '^(Done|stat::)' "$log"
}

run text_fuzzer tests/fuzz/corpus/text tests/fuzz/agent.dict
run agent_config_fuzzer tests/fuzz/corpus/agent tests/fuzz/agent.dict
run propertylist_fuzzer tests/fuzz/corpus/propertylist tests/fuzz/propertylist.dict
