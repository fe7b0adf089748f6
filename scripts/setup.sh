#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Safe to run again. Runs apt-get as root (directly, or through sudo).
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl1-mesa-dev
  qt6-multimedia-dev libqt6multimedia6
  libsqlite3-dev sqlite3
  mdbtools-dev libshp-dev libtag1-dev libcdio-dev libcddb2-dev libssl-dev
  libcups2-dev cups-daemon cups-client
  libgtest-dev googletest
  clang libclang-rt-14-dev
  poppler-utils xdg-utils fonts-dejavu-core
  libxcb1-dev
  xvfb openbox x11-utils xdotool
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
