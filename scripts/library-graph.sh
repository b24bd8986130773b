#!/usr/bin/env bash
# Writes the graph of the program's libraries as build-graph/libraries.dot and
# lists each library with the libraries it links directly; with Graphviz
# installed it draws build-graph/libraries.svg too.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-graph -G Ninja -DVORNIK_BUILD_TESTS=OFF --graphviz=build-graph/libraries.dot >/dev/null
grep -o '// .* -> .*' build-graph/libraries.dot | sed 's|^// ||' | sort -u
if command -v dot >/dev/null; then dot -Tsvg build-graph/libraries.dot -o build-graph/libraries.svg; fi
