#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program (not the tests) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh --target program
exec "${BUILD_DIR:-build}/ollinar" "$@"
