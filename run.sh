#!/usr/bin/env bash
# Installs what building the game needs (only what is missing), builds the
# game alone, and starts it from its package folder with the options given
# (./run.sh --windowed).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh game
# A build folder of its own: test.sh's build/ has the tests, examples and
# benchmarks turned on, and sharing one folder would flip those options
# (and rebuild) on every switch between the two commands.
cmake -S . -B build-game -G Ninja -DQUARVEL_BUILD_GAME=ON -DQUARVEL_BUILD_TESTS=OFF \
  -DQUARVEL_BUILD_EXAMPLES=OFF -DQUARVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build-game --target quarvel
# The game itself says in one line when there is no desktop, and answers
# --help and --version without one.
exec ./build-game/Quarvel/quarvel "$@"
