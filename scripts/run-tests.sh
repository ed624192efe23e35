#!/usr/bin/env bash
# Installs what the tests need, builds the checker and its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh run test
cmake --preset release "$@"
cmake --build --preset release
ctest --preset release --parallel "$(nproc)"
