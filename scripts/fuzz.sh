#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) in a build folder of their own and runs each one for a short
# time over its seed corpus. Fails on the first crash, sanitizer report,
# leak or input that runs too long; the input is kept under
# $FUZZ_BUILD_DIR/artifacts/. Settings (environment):
#   FUZZ_SECONDS      seconds per target (default 20)
#   FUZZ_TARGETS      the targets to run (default: all)
#   FUZZ_BUILD_DIR    build folder (default build-fuzz)
#   FUZZ_JOBS         build jobs (default: number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-20}
TARGETS=${FUZZ_TARGETS:-"access access_copy text_table text_import mms_listing dbf grid_layout text_items dates cddb_entry tags report_layout simple_print playlists tophits_listing promo_listing"}
JOBS=${FUZZ_JOBS:-$(nproc)}
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$BUILD" "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$SANITIZE -fsanitize=fuzzer-no-link -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" >/dev/null
cmake --build "$BUILD" --target corvane_fuzz -j"$JOBS" >/dev/null

# Seeds: the test fixtures (the damaged files the readers once failed on
# among them) and the small files in fuzz/corpus/.
seeds_for() {
  case "$1" in
    access) echo tests/fixtures/jet tests/fixtures/hostile ;;
    text_table) echo fuzz/corpus/text_table ;;
    access_copy) echo "$BUILD/seeds/access_copy" ;;
    tags) echo "$BUILD/seeds/tags" ;;
    *) echo "fuzz/corpus/$1" ;;
  esac
}

# What the Access reader writes back, as the access_copy target takes it:
# one byte for the kind, two for the rows claimed, then the file.
mkdir -p "$BUILD/seeds/access_copy"
for kind in tables catalogue; do
  for mdb in tests/fixtures/jet/testV1997.mdb tests/fixtures/jet/test2V1997.mdb; do
    out="$BUILD/seeds/copy.db"
    rm -f "$out"
    report=$("$BUILD/ollinar-mdbread" "$kind" "$mdb" "$out" || true)
    rows=${report#ok }
    [ "$report" != "$rows" ] || continue
    seed="$BUILD/seeds/access_copy/$kind-$(basename "$mdb" .mdb)"
    printf "\\x$([ $kind = tables ] && echo 00 || echo 01)\\x$(printf %02x $((rows % 256)))\\x$(printf %02x $((rows / 256)))" >"$seed"
    cat "$out" >>"$seed"
  done
done

# Tagged audio files of each kind the tests make, written by the target.
mkdir -p "$BUILD/seeds/tags"
export FUZZ_TAGS_SEEDS="$BUILD/seeds/tags"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
mkdir -p "$BUILD/artifacts" "$BUILD/logs"
failed=0
for target in $TARGETS; do
  corpus="$BUILD/corpus/$target"
  mkdir -p "$corpus"
  # The delimited file that once took minutes to read.
  [ "$target" != text_table ] || cp tests/fixtures/hostile/dup_header_5k.csv "$corpus/"
  log="$BUILD/logs/$target.log"
  # shellcheck disable=SC2046
  if "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=2560 \
      -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$target-" \
      "$corpus" $(seeds_for "$target") >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: ${runs:-?} inputs, no crash"
  else
    echo "fuzz_$target: FAILED (log: $log)"
    grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$log" | head -20 || true
    failed=1
  fi
done
exit $failed
