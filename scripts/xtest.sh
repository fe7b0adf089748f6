#!/usr/bin/env bash
# Runs the window tests (the ctest label "window") on real X servers with a
# window manager, as a user's desktop has them: a few Xvfb servers of
# 1280x1024 at 24 bits, each with openbox, and the tests on Qt's xcb
# platform. Each test gets a server of its own while it runs (a ctest
# resource), so tests side by side never take one another's focus. Stops
# the servers at the end, also on failure. Needs the build (scripts/build.sh)
# and the packages of scripts/setup.sh.
#   XTEST_SERVERS   how many servers, and tests at once (default 4)
#   BUILD_DIR       the build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
SERVERS=${XTEST_SERVERS:-4}
work=$(mktemp -d)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
  done
  for p in "${pids[@]}"; do
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

displays=()
for ((n = 0; n < SERVERS; n++)); do
  # -displayfd: the server takes a free display number and writes it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display$n" 2>"$work/xvfb$n.log" &
  pids+=($!)
  for _ in $(seq 200); do
    [ -s "$work/display$n" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/xvfb$n.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  d=$(head -n1 "$work/display$n")
  [ -n "$d" ] || { echo "Xvfb gave no display" >&2; exit 1; }
  DISPLAY=":$d" openbox --sm-disable >"$work/openbox$n.log" 2>&1 &
  pids+=($!)
  displays+=("$d")
done

# Every window manager is up before a test maps a window.
for d in "${displays[@]}"; do
  for _ in $(seq 200); do
    DISPLAY=":$d" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  DISPLAY=":$d" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
    || { echo "openbox did not start on :$d" >&2; exit 1; }
done

{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": ['
  sep=""
  for d in "${displays[@]}"; do
    printf '%s{"id": "%s", "slots": 1}' "$sep" "$d"
    sep=", "
  done
  printf ']}]}\n'
} >"$work/displays.json"

export QT_QPA_PLATFORM=xcb
export DISPLAY=":${displays[0]}"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start=$(date +%s)
(cd "$BUILD_DIR" && ctest --no-tests=error --output-on-failure -L window -j"$SERVERS" --timeout 300 \
  --resource-spec-file "$work/displays.json")
echo "window tests on X: $(($(date +%s) - start)) s on ${#displays[@]} servers"
