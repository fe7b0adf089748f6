#!/usr/bin/env bash
# Builds the benchmarks in a Release tree (build-rel, or BUILD_DIR) and runs
# every one of them once, one after the other, at the sizes the README gives
# its figures for, printing what each prints (its tables) under a heading
# with the machine's load average before and after it. Take the README's
# figures from one such run on a quiet machine.
#
#   bash bench/run_all.sh                 # everything (long: it builds catalogues of a million songs)
#   bash bench/run_all.sh --smoke         # every benchmark at its smoke size
#   bash bench/run_all.sh engine grid     # only the benchmarks named
#
# WORK_DIR (default: a temporary folder, removed at the end) holds the
# catalogues the benchmarks build; give one to keep them between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-rel}
smoke=0
only=()
for a in "$@"; do
    if [ "$a" = --smoke ]; then smoke=1; else only+=("$a"); fi
done

# name, then the arguments of the full run ("{}" is the benchmark's folder).
runs=(
    "engine_bench|1000000 {}"
    "grid_bench|"
    "search_bench|1000000 {}"
    "mainwindow_bench|1000000 {}"
    "simpleprint_bench|200000 {}"
    "report_bench|100000 {}"
    "report_export_bench|100000 {}"
    "report_export_bench|1000000 {}"
    "listing_import_bench|1000000 {}"
    "importers_bench|100000 {}"
    "importers_bench|1000000 {} --text-only"
    "djexport_bench|1000000 {}"
    "playlist_bench|1000000 {}"
    "batch_bench|1000000 {}"
    "sources_bench|"
    "audio_import_bench|10000 {}"
)

wanted() {
    [ ${#only[@]} -eq 0 ] && return 0
    local n
    for n in "${only[@]}"; do
        [ "$n" = "$1" ] || [ "${n}_bench" = "$1" ] && return 0
    done
    return 1
}

targets=()
for r in "${runs[@]}"; do
    name=${r%%|*}
    wanted "$name" && targets+=("bench_$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "no benchmark named ${only[*]}" >&2; exit 2; }

export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCHMARKS=ON >/dev/null
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort -u)
if ! cmake --build "$BUILD_DIR" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}" >"$BUILD_DIR/bench-build.log" 2>&1; then
    tail -n 40 "$BUILD_DIR/bench-build.log"
    exit 1
fi

if [ -n "${WORK_DIR:-}" ]; then
    work=$WORK_DIR
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

echo "Benchmarks of $(git rev-parse --short HEAD 2>/dev/null || echo '?') on $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
failed=0
for r in "${runs[@]}"; do
    name=${r%%|*}
    wanted "$name" || continue
    args=${r#*|}
    folder="$work/$name"
    mkdir -p "$folder"
    if [ $smoke -eq 1 ]; then
        line="--smoke"
        case $args in *"{}"*) line="--smoke $folder" ;; esac
        case $args in *--text-only*) line="$line --text-only" ;; esac
    else
        line=${args//\{\}/$folder}
    fi
    echo
    echo "## $name $line"
    echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
    rc=0
    # shellcheck disable=SC2086
    "$BUILD_DIR/bench/bench_$name" $line || rc=$?
    if [ $rc -ne 0 ]; then
        echo "bench_$name FAILED (exit code $rc)"
        failed=1
    fi
    echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
done
exit $failed
