#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
# The benchmarks are compiled too, so none of them rots unnoticed; they are linked and run by hand.
bash scripts/build.sh all benchmarks_compiled
# A batch hides a source's missing include behind its neighbour's; the sources changed lately
# are compiled once more on their own.
python3 scripts/check-includes.py build
cd build
# Tests that need a session bus get their own.
status=0
dbus-run-session -- ctest --output-on-failure -j "$(nproc)" || status=$?
# A test leaves no process of the build behind.
bash ../scripts/check-leftovers.sh . || status=1
exit "$status"
