#!/usr/bin/env bash
# Installs only what building and running the checker need, builds it and starts it; the tests
# stay unbuilt, so their packages are not needed here.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build --target sierra-readiness
exec build/app/sierra-readiness "$@"
