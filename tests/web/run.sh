#!/usr/bin/env bash
# The browser tests: the built page (build-web/ unless named) served from
# 127.0.0.1 and played in headless Chromium.
#   tests/web/run.sh [page folder] [part of a test's name]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$(realpath "${1:-$here/../../build-web}")
cd "$here"
# The driver comes from npm at the version the lock file names; npm ci
# leaves its own copy of the lock file, newer than ours once in step.
if [ ! node_modules/.package-lock.json -nt package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node run.js "$folder" "${2:-}"
