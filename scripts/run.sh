#!/usr/bin/env bash
# Installs what is missing, builds and starts Vornik Log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh vornik
exec ./build/src/app/vornik "$@"
