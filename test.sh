#!/usr/bin/env bash
# Installs what is missing, builds (plain and with sanitizers), starts a
# private X server and runs the whole suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

./scripts/setup.sh build -DQUARVEL_BUILD_GAME=ON -DQUARVEL_BUILD_TESTS=ON -DQUARVEL_BUILD_EXAMPLES=ON -DQUARVEL_BUILD_BENCH=ON
# AddressSanitizer + UndefinedBehaviorSanitizer over the engine and its tests.
./scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=address -DQUARVEL_BUILD_GAME=OFF
# ThreadSanitizer over the sound tests only: the output thread races the
# caller's operations there.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=thread -DQUARVEL_BUILD_GAME=OFF >/dev/null
cmake --build build-tsan --target sound_tests sound_device_tests sound_data_tests sound_module_tests sound_stream_tests \
  sound_inline_feed_tests sound_inline_feed_device_tests

# A private X server for the tests that need a display.
for n in $(seq 91 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
xorg_pid=
trap 'kill $xvfb_pid $xorg_pid 2>/dev/null || true' EXIT
# Ready means answering clients, not only having its socket: a game that
# meets a half-started server shows a modal dialog and waits on it.
for _ in $(seq 1 100); do
  DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

# Xorg with the dummy driver: a display that really switches modes and keeps
# real CRTC gamma tables, for the checks of modes, fades and their restore
# (Xvfb does neither reliably). Its tests find it in QUARVEL_XORG_DISPLAY and
# skip, saying why, where it cannot be started.
if command -v Xorg >/dev/null && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
  for m in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$m" ] || [ -e "/tmp/.X$m-lock" ] || break
  done
  Xorg ":$m" -config "$root/tests/xorg-dummy.conf" -noreset -nolisten tcp \
    -logfile "$root/build/xorg-dummy.log" >/dev/null 2>&1 &
  xorg_pid=$!
  for _ in $(seq 1 100); do
    DISPLAY=":$m" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  if DISPLAY=":$m" xdpyinfo >/dev/null 2>&1; then
    export QUARVEL_XORG_DISPLAY=":$m"
  else
    echo "Xorg with the dummy driver did not start (see build/xorg-dummy.log): its tests skip"
    kill $xorg_pid 2>/dev/null || true
    xorg_pid=
  fi
fi

# ---- Wayland compositors ----------------------------------------------------
# sway on a headless 1920x1080 output (pixman renderer), with its XWayland,
# and weston's headless compositor, which offers no input seat. Both refuse
# or misbehave as root: they run as nobody in a runtime folder of their own,
# which the tests reach as root. The tests find them in QUARVEL_SWAY_* and
# QUARVEL_WESTON_WAYLAND; one that did not start fails its tests, saying so
# (run by hand without this script, they skip).
export QUARVEL_COMPOSITORS_REQUIRED=1
wayland_pids=
if command -v sway >/dev/null && command -v grim >/dev/null && command -v Xwayland >/dev/null; then
  wl_runtime=$(mktemp -d /tmp/quarvel-wayland.XXXXXX)
  chown nobody: "$wl_runtime" && chmod 700 "$wl_runtime"
  printf 'output HEADLESS-1 resolution 1920x1080 position 0 0\nxwayland enable\ndefault_border none\n' >"$wl_runtime/sway.conf"
  chmod 644 "$wl_runtime/sway.conf"
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin
    XDG_RUNTIME_DIR="$wl_runtime" HOME="$wl_runtime")
  "${as_nobody[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$wl_runtime/sway.conf" >"$root/build/sway.log" 2>&1 &
  wayland_pids="$!"
  for _ in $(seq 1 100); do
    ls "$wl_runtime"/sway-ipc.*.sock >/dev/null 2>&1 && [ -S "$wl_runtime/wayland-1" ] && break
    sleep 0.1
  done
  export SWAYSOCK=$(ls "$wl_runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1)
  # Its XWayland's display, and leave for root's clients on it.
  XDG_RUNTIME_DIR="$wl_runtime" swaymsg exec 'echo $DISPLAY > $XDG_RUNTIME_DIR/x-display' >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do [ -s "$wl_runtime/x-display" ] && break; sleep 0.1; done
  sway_x=$(cat "$wl_runtime/x-display" 2>/dev/null || true)
  if [ -n "$sway_x" ] && "${as_nobody[@]}" DISPLAY="$sway_x" xhost +si:localuser:root >/dev/null 2>&1; then
    export QUARVEL_SWAY_RUNTIME="$wl_runtime" QUARVEL_SWAY_WAYLAND=wayland-1 QUARVEL_SWAY_X="$sway_x"
  else
    echo "sway did not start with its XWayland (see build/sway.log): its tests fail"
  fi
  if command -v weston >/dev/null; then
    "${as_nobody[@]}" weston --backend=headless-backend.so --socket=weston-1 --idle-time=0 \
      >"$root/build/weston.log" 2>&1 &
    wayland_pids="$wayland_pids $!"
    for _ in $(seq 1 100); do [ -S "$wl_runtime/weston-1" ] && break; sleep 0.1; done
    [ -S "$wl_runtime/weston-1" ] && export QUARVEL_WESTON_RUNTIME="$wl_runtime" QUARVEL_WESTON_WAYLAND=weston-1
  fi
fi
# An Xvfb at 1280x800 for a compositor nested in it, on the first free
# display of the 50 from $1: its number in nested_x.
start_nested_x() {
  for nested_x in $(seq "$1" $(($1 + 49))); do
    [ -e "/tmp/.X11-unix/X$nested_x" ] || [ -e "/tmp/.X$nested_x-lock" ] || break
  done
  Xvfb ":$nested_x" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  wayland_pids="$wayland_pids $!"
  for _ in $(seq 1 100); do DISPLAY=":$nested_x" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}
# mutter, GNOME's compositor, nested in an X server of its own at 1280x800:
# what it shows is read back from that X server, where xdotool also clicks.
# It needs a session bus, and ends with its X server, which is all that is
# stopped at the end: the session's bus then goes with it. Its tests find it
# in QUARVEL_MUTTER_*.
if command -v mutter >/dev/null && command -v dbus-run-session >/dev/null; then
  start_nested_x 200
  g=$nested_x
  mutter_runtime=$(mktemp -d /tmp/quarvel-mutter.XXXXXX)
  wayland_dirs="${wayland_dirs:-} $mutter_runtime"
  env -i PATH=/usr/bin:/bin HOME="$mutter_runtime" XDG_RUNTIME_DIR="$mutter_runtime" DISPLAY=":$g" \
    MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x800 dbus-run-session -- \
    mutter --nested --wayland --no-x11 --wayland-display mutter-1 >"$root/build/mutter.log" 2>&1 &
  for _ in $(seq 1 100); do [ -S "$mutter_runtime/mutter-1" ] && break; sleep 0.1; done
  if [ -S "$mutter_runtime/mutter-1" ]; then
    export QUARVEL_MUTTER_RUNTIME="$mutter_runtime" QUARVEL_MUTTER_WAYLAND=mutter-1 QUARVEL_MUTTER_X=":$g"
  else
    echo "mutter did not start (see build/mutter.log): its tests fail"
  fi
fi
# KWin, KDE's compositor, nested the same way. It does not end with its X
# server: it is stopped itself, and its session's bus then goes with it.
# kwin_wayland carries a file capability (cap_sys_resource) that a container
# may not grant, and then cannot be run at all; a copy carries none. Its
# tests find it in QUARVEL_KWIN_*.
if command -v kwin_wayland >/dev/null && command -v dbus-run-session >/dev/null; then
  start_nested_x 250
  k=$nested_x
  kwin_runtime=$(mktemp -d /tmp/quarvel-kwin.XXXXXX)
  wayland_dirs="${wayland_dirs:-} $kwin_runtime"
  cp "$(command -v kwin_wayland)" "$kwin_runtime/kwin_wayland"
  env -i PATH=/usr/bin:/bin HOME="$kwin_runtime" XDG_RUNTIME_DIR="$kwin_runtime" dbus-run-session -- \
    sh -c 'echo $$ >"$XDG_RUNTIME_DIR/pid"; exec "$XDG_RUNTIME_DIR/kwin_wayland" --x11-display "$0" \
      --width 1280 --height 800 --socket kwin-1 --no-lockscreen' ":$k" >"$root/build/kwin.log" 2>&1 &
  for _ in $(seq 1 100); do [ -S "$kwin_runtime/kwin-1" ] && [ -s "$kwin_runtime/pid" ] && break; sleep 0.1; done
  if [ -S "$kwin_runtime/kwin-1" ] && [ -s "$kwin_runtime/pid" ]; then
    wayland_pids="$wayland_pids $(cat "$kwin_runtime/pid")"
    export QUARVEL_KWIN_RUNTIME="$kwin_runtime" QUARVEL_KWIN_WAYLAND=kwin-1 QUARVEL_KWIN_X=":$k"
  else
    echo "KWin did not start (see build/kwin.log): its tests fail"
  fi
fi
trap 'kill $xvfb_pid $xorg_pid $wayland_pids 2>/dev/null || true; rm -rf ${wayland_dirs:-}' EXIT
# ------------------------------------------------------------------------------
export DISPLAY=":$n"
unset WAYLAND_DISPLAY
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
# The fuzz targets, a short fixed budget each and a fixed seed, so that a
# reader that regresses on hostile input shows here; scripts/fuzz.sh runs
# them longer.
echo "== fuzz targets (libFuzzer, address, undefined) =="
FUZZ_SEED=1 ./scripts/fuzz.sh 10 picture_import sample_wave sample_ogg stream_memory module_load replay_script \
  score_file || status=1
echo "== sanitizer build (address, undefined) =="
ctest --test-dir build-asan --output-on-failure -j2 --timeout 300 || status=1
echo "== thread sanitizer build (sound) =="
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan/tests/sound --output-on-failure --timeout 300 || status=1
echo "== main build =="
cmake --build build --target quarvel_api_docs || status=1  # API reference: any doxygen warning fails
ctest --test-dir build --output-on-failure -j2 --timeout 300 || status=1
# The game as a web page: built with the cached WebAssembly libraries, then
# played in headless Chromium (no display needed).
echo "== web page (headless Chromium) =="
if ./scripts/web-build.sh; then
  tests/web/run.sh build-web || status=1
  # The same rules, frame for frame: the replay harness of each build on the
  # same input.
  tests/web/replay-matches-linux.sh build/Quarvel/quarvel-replay build-web/quarvel-replay.js || status=1
else
  echo "the web page did not build: its tests did not run"
  status=1
fi
exit $status
