#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds and runs every test headless,
# then runs the window tests again on real X servers with a window manager
# (scripts/xtest.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
(cd "${BUILD_DIR:-build}" && QT_QPA_PLATFORM=offscreen ctest --no-tests=error --output-on-failure -j"$(nproc)" --timeout 300 -LE window)
bash scripts/xtest.sh
