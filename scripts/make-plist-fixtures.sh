#!/usr/bin/env bash
# Remakes the binary property-list fixtures from their XML sources with libplist's plistutil,
# and refreshes the property-list fuzzer's seed corpus from both.
# Usage: scripts/make-plist-fixtures.sh
set -euo pipefail
cd "$(dirname "$0")/.."

fixtures=tests/data/plist
corpus=tests/fuzz/corpus/propertylist

for source in "$fixtures"/*.xml; do
    plistutil -i "$source" -o "${source%.xml}.bplist" -f bin
done

mkdir -p "$corpus"
cp "$fixtures"/*.xml "$fixtures"/*.bplist "$corpus"/
