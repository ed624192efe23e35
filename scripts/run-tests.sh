#!/usr/bin/env bash
# Installs what the tests need, builds the checker and its tests and runs them all: the Qt
# application, then the AppKit one on GNUstep when GNUstep is installed (the install step
# installs it on Debian). Options go to both configurations.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh run test
presets=(release)
if command -v gnustep-config >/dev/null; then
    presets+=(appkit)
else
    echo "GNUstep is not installed: the AppKit application is neither built nor tested" >&2
fi
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset" "$@"
    cmake --build --preset "$preset"
    ctest --preset "$preset" --parallel "$(nproc)"
done
