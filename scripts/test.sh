#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A clean build in batches without precompiled headers, with line tables only for debug
# information, is what keeps the whole run short on two cores.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIK_BUILD_TESTS=ON \
  -DVORNIK_UNITY_BUILD=ON -DVORNIK_PRECOMPILED_HEADERS=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build-test
cd build-test
# Tests that need a session bus get their own.
exec dbus-run-session -- ctest --output-on-failure -j "$(nproc)"
