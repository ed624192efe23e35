#!/usr/bin/env bash
# Installs only what building and running the checker need, builds it and starts it; the tests
# stay unbuilt (the package preset is the application alone), so their packages are not needed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-app.sh
exec build-package/app/sierra-readiness "$@"
