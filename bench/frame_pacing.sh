#!/usr/bin/env bash
# The frame pacing figures in one command, on a private X server:
#   bench/frame_pacing.sh [BUILD_DIR] [--full-screen]
# Builds bench_frame_pacing in BUILD_DIR (build/ by default, configured as
# test.sh does when it is not yet), starts Xvfb on the first free display
# from :91, runs the benchmark (some three minutes) and stops the server.
# Run it on a machine left alone: the load average it prints says how
# alone it was.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build_dir=$1
  shift
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DQUARVEL_BUILD_GAME=ON -DQUARVEL_BUILD_TESTS=ON \
    -DQUARVEL_BUILD_EXAMPLES=ON -DQUARVEL_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build_dir" --target bench_frame_pacing >/dev/null

for n in $(seq 91 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=":$n" "$build_dir/bench/bench_frame_pacing" "$@"
