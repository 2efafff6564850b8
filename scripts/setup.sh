#!/usr/bin/env bash
# Installs every Debian package the build and the tests need (only those that
# are missing), then configures and builds everything into BUILD_DIR.
#   scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh dev

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir"
