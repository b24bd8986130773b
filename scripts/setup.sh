#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev sqlite3
  qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev qt6-l10n-tools qt6-translations-l10n
  qtkeychain-qt6-dev libquazip1-qt6-dev
  libhamlib-dev libhamlib-utils libshp-dev pxlib-dev libespeak-ng-dev libasound2-dev
  libcurl4-openssl-dev
  libliquid-dev libfftw3-dev libasound2-plugins minimodem fldigi pulseaudio pulseaudio-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  dbus dbus-x11 libglib2.0-bin xvfb xauth
  hamradio-files cqrlog-data python3-pyftpdlib
  odt2txt poppler-utils
  fonts-dejavu-core fonts-urw-base35
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
