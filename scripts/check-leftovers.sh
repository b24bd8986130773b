#!/usr/bin/env bash
# Fails when a process started from the given build folder still runs after the tests: a test
# that leaves one behind (a restart of itself, a forgotten child) loads every later build and run.
# The ones found are named and ended.
set -uo pipefail
build="$(cd "${1:?build folder}" && pwd -P)"
leftovers=()
for proc in /proc/[0-9]*; do
  exe="$(readlink "$proc/exe" 2>/dev/null)" || continue
  case "$exe" in
    "$build"/*) leftovers+=("${proc#/proc/}") ;;
  esac
done
[ ${#leftovers[@]} -eq 0 ] && exit 0
echo "Processes started from $build are still running after the tests:" >&2
for pid in "${leftovers[@]}"; do
  echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
done
kill -KILL "${leftovers[@]}" 2>/dev/null
exit 1
