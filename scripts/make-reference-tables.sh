#!/usr/bin/env bash
# Rebuilds the shipped country, unique-call and province tables in
# share/vornik/db from Debian's hamradio-files and cqrlog-data.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-refconvert -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNIK_BUILD_TESTS=OFF >/dev/null
cmake --build build-refconvert --target vornik_refconvert
./build-refconvert/tools/refconvert/vornik_refconvert --out share/vornik/db "$@"
