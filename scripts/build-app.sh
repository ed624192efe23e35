#!/usr/bin/env bash
# Installs only what building and running the checker need and builds the application alone in
# build-package (the package preset, without the tests), where scripts/run-app.sh and
# scripts/demo.sh both start it. Says nothing of its own; the build's lines go to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh run
cmake --preset package >&2
cmake --build --preset package --target sierra-readiness >&2
