#!/usr/bin/env bash
# Installs what building the game needs (only what is missing), builds the
# game alone, and starts it from its package folder with the options given
# (./run.sh --windowed).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh game
cmake -S . -B build -G Ninja -DQUARVEL_BUILD_GAME=ON -DQUARVEL_BUILD_TESTS=OFF \
  -DQUARVEL_BUILD_EXAMPLES=OFF -DQUARVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build --target quarvel
# The game itself says in one line when there is no desktop, and answers
# --help and --version without one.
exec ./build/Quarvel/quarvel "$@"
