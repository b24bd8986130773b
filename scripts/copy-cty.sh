#!/usr/bin/env bash
# Refreshes the shipped country file from Debian's hamradio-files package.
set -euo pipefail
cd "$(dirname "$0")/.."
install -D -m 644 /usr/share/hamradio-files/cty.dat share/vornik/cty.dat
