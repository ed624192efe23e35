#!/usr/bin/env bash
# Installs what the checker needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake --preset release
cmake --build --preset release --target sierra-readiness
exec build-release/app/sierra-readiness "$@"
