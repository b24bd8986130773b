#!/usr/bin/env bash
# Installs what is missing, builds and starts Vornik Log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIK_BUILD_TESTS=OFF >/dev/null
cmake --build build --target vornik
exec ./build/src/app/vornik "$@"
