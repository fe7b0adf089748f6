#!/usr/bin/env bash
# Configures and builds into build/ (set BUILD_DIR to change). Arguments go
# to the build: "--target program" builds the program and its shipped files
# only; none builds everything, the tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$BUILD_DIR" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"
