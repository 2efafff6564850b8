#!/usr/bin/env bash
# Installs what building the game needs (only what is missing), builds the
# game alone, and starts it from its package folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh game
cmake -S . -B build -G Ninja -DQUARVEL_BUILD_GAME=ON -DQUARVEL_BUILD_TESTS=OFF \
  -DQUARVEL_BUILD_EXAMPLES=OFF -DQUARVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build --target quarvel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Quarvel needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  exit 1
fi
exec ./build/Quarvel/quarvel "$@"
