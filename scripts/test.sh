#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIK_BUILD_TESTS=ON >/dev/null
cmake --build build-test
cd build-test
# Tests that need a session bus get their own.
exec dbus-run-session -- ctest --output-on-failure -j "$(nproc)"
