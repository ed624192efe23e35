#!/usr/bin/env bash
# Installs what the checker needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target sierra-readiness
exec build/app/sierra-readiness "$@"
