#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) in a build folder of their own and runs each one for a short
# time over its seed corpus, several targets at once. Fails on any crash,
# sanitizer report, leak or input that runs too long; the input is kept under
# $FUZZ_BUILD_DIR/artifacts/. Settings (environment):
#   FUZZ_SECONDS      seconds per target (default 10)
#   FUZZ_TARGETS      the targets to run (default: all)
#   FUZZ_BUILD_DIR    build folder (default build-fuzz)
#   FUZZ_JOBS         build jobs (default: number of processors)
#   FUZZ_PARALLEL     targets run at the same time (default 4)
#   FUZZ_WORKERS      processes per target (default 1; more runs libFuzzer
#                     with -jobs and -workers of that number)
#   FUZZ_MERGE=1      after the runs, adds what each run found that reaches
#                     new code to fuzz/corpus/<target> (minimized)
#   FUZZ_MERGE_ONLY=1 no runs: minimizes fuzz/corpus/<target> with what
#                     earlier runs left in $FUZZ_BUILD_DIR/corpus/<target>
# The long campaign (README): FUZZ_SECONDS=240 FUZZ_WORKERS=2 FUZZ_PARALLEL=3
# FUZZ_MERGE=1 bash scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-10}
PARALLEL=${FUZZ_PARALLEL:-4}
WORKERS=${FUZZ_WORKERS:-1}
MERGE=${FUZZ_MERGE:-0}
MERGE_ONLY=${FUZZ_MERGE_ONLY:-0}
TARGETS=${FUZZ_TARGETS:-"access access_copy text_table text_import mms_listing dbf grid_layout text_items dates cddb_entry cddb_replies tags report_layout simple_print playlists tophits_listing promo_listing listing_values settings"}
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

# Seeds: the corpus kept in fuzz/corpus/<target> (grown by the long runs),
# and for some targets the test fixtures (the damaged files the readers once
# failed on among them) or files made here.
seeds_for() {
  [ ! -d "fuzz/corpus/$1" ] || echo "fuzz/corpus/$1"
  case "$1" in
    access) echo tests/fixtures/jet tests/fixtures/hostile ;;
    access_copy) echo "$BUILD/seeds/access_copy" ;;
    tags) echo "$BUILD/seeds/tags" ;;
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

# Leaks that belong to the libraries the readers use, not to the program's
# code: always this file, whatever the caller set for the tests.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/leaks.supp:print_suppressions=0"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
mkdir -p "$BUILD/artifacts" "$BUILD/logs"
ROOT=$PWD

# One target's run: its log in $BUILD/logs/<target>/, its verdict in
# $BUILD/logs/<target>/result. With several workers libFuzzer writes one log
# per job (fuzz-<n>.log) into the folder it runs in.
run_target() {
  local target=$1 corpus="$ROOT/$BUILD/corpus/$1" logs="$ROOT/$BUILD/logs/$1"
  mkdir -p "$corpus"
  rm -rf "$logs" && mkdir -p "$logs"
  # The delimited file that once took minutes to read.
  [ "$target" != text_table ] || cp tests/fixtures/hostile/dup_header_5k.csv "$corpus/"
  local seeds=() d
  for d in $(seeds_for "$target"); do seeds+=("$ROOT/$d"); done
  local parallel=()
  [ "$WORKERS" -le 1 ] || parallel=(-jobs="$WORKERS" -workers="$WORKERS")
  local status=0
  (cd "$logs" && "$ROOT/$BUILD/fuzz/fuzz_$target" "${parallel[@]}" -max_total_time="$SECONDS_EACH" \
      -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$ROOT/$BUILD/artifacts/$target-" \
      "$corpus" "${seeds[@]}" >"$logs/run.log" 2>&1) || status=$?
  local runs
  # With several workers the main log repeats each job's log at its end.
  local counted=("$logs"/fuzz-*.log)
  [ -e "${counted[0]}" ] || counted=("$logs/run.log")
  runs=$(cat "${counted[@]}" | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {print n + 0}')
  # libFuzzer counts its runs in "#N INITED" once every seed has run and in
  # "#N DONE" at the end: a run that ends where it was inited (or before)
  # only replayed its seeds and made no new input.
  local what="fuzzed" inited ended
  inited=$(cat "${counted[@]}" | sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' | awk '{n += $1} END {print n + 0}')
  ended=$(cat "${counted[@]}" | sed -n 's/^#\([0-9]*\)[[:space:]]*DONE.*/\1/p' | awk '{n += $1} END {print n + 0}')
  [ "$ended" -gt "$inited" ] || what="seeds replayed only, not fuzzed"
  if [ $status -eq 0 ] && ! grep -qE "ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error" "$logs"/*.log; then
    echo "fuzz_$target: $runs inputs in ${SECONDS_EACH} s ($what), no crash" >"$logs/result"
  else
    {
      echo "fuzz_$target: FAILED (logs: $logs)"
      grep -hE "ERROR|runtime error|SUMMARY|Test unit written" "$logs"/*.log | head -20 || true
    } >"$logs/result"
  fi
  [ "$MERGE" != 1 ] || merge_corpus "$target"
}

# Rebuilds fuzz/corpus/<target>: the hand-made seeds (files not named by
# their SHA-1) as they are, and of what is kept there and what the run
# found only the inputs that reach code those do not.
merge_corpus() {
  local target=$1 kept="$ROOT/fuzz/corpus/$1" merged="$ROOT/$BUILD/merged/$1"
  mkdir -p "$kept"
  rm -rf "$merged" && mkdir -p "$merged"
  find "$kept" -maxdepth 1 -type f ! -regex '.*/[0-9a-f]\{40\}' -exec cp {} "$merged/" \;
  if "$ROOT/$BUILD/fuzz/fuzz_$target" -merge=1 -timeout=30 -rss_limit_mb=2560 \
      -artifact_prefix="$ROOT/$BUILD/artifacts/$target-merge-" \
      "$merged" "$kept" "$ROOT/$BUILD/corpus/$target" >"$ROOT/$BUILD/logs/$target/merge.log" 2>&1; then
    find "$kept" -maxdepth 1 -type f -regex '.*/[0-9a-f]\{40\}' -delete
    cp -n "$merged"/* "$kept/" 2>/dev/null || true
  else
    echo "fuzz_$target: merge failed (log: $BUILD/logs/$target/merge.log)" >>"$ROOT/$BUILD/logs/$target/result"
  fi
}

if [ "$MERGE_ONLY" = 1 ]; then
  for target in $TARGETS; do
    mkdir -p "$BUILD/logs/$target" && : >"$BUILD/logs/$target/result"
    merge_corpus "$target"
    echo "fuzz_$target: $(find "fuzz/corpus/$target" -type f | wc -l) inputs kept $(cat "$BUILD/logs/$target/result")"
  done
  exit 0
fi

started=0
for target in $TARGETS; do
  [ -x "$BUILD/fuzz/fuzz_$target" ] || { echo "fuzz_$target: no such target"; exit 1; }
  run_target "$target" &
  started=$((started + 1))
  if [ $started -ge "$PARALLEL" ]; then
    wait -n || true
    started=$((started - 1))
  fi
done
wait

failed=0
for target in $TARGETS; do
  cat "$BUILD/logs/$target/result"
  grep -q FAILED "$BUILD/logs/$target/result" && failed=1
done
exit $failed
