#!/usr/bin/env bash
# Installs what is missing and builds the given targets (everything when none is given) in build/.
# The run command and the test command both build through here, in one folder with one
# configuration, so the tests build the program exactly as a user's run command does.
# Batches without precompiled headers, with line tables only for debug information, keep a clean
# build and every test within about half an hour on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIK_BUILD_TESTS=ON -DVORNIK_BUILD_BENCH=ON \
  -DVORNIK_UNITY_BUILD=ON -DVORNIK_PRECOMPILED_HEADERS=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build "${targets[@]}"
