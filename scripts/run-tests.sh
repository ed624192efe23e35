#!/usr/bin/env bash
# Installs what the tests need, builds the checker and its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh run test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON "$@"
cmake --build build
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
