#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy and warnings as errors, over every source of
# the product that each given build compiles (the windows' sources included; the tests, the
# generated and the benchmark sources left out):
#
#   scripts/run-clang-tidy.sh [PRESET...]    built configure presets, `clang` by default
#
# Each build must have been built, as the Qt window includes the header that uic generates;
# `clang` and `appkit-clang` between them take every source of both toolkits.
set -euo pipefail
cd "$(dirname "$0")/.."

check_build() { # PRESET
    local preset=$1 build=build-$1
    if [[ ! -f $build/compile_commands.json ]]; then
        echo "No $build/compile_commands.json: configure and build the $preset preset first" >&2
        return 1
    fi
    local sources
    mapfile -t sources < <(python3 - "$build/compile_commands.json" "$PWD" <<'PY'
import json, os, sys
commands, top = json.load(open(sys.argv[1])), sys.argv[2]
product = ("app/", "platform/", "probes/")
files = {os.path.relpath(c["file"], top) for c in commands}
print("\n".join(sorted(f for f in files if f.startswith(product))))
PY
)
    if [[ ${#sources[@]} -eq 0 ]]; then
        echo "No product source in $build/compile_commands.json" >&2
        return 1
    fi
    printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet
    echo "clang-tidy found nothing in the ${#sources[@]} sources of the $preset build"
}

[[ $# -gt 0 ]] || set -- clang
for preset in "$@"; do
    check_build "$preset"
done
