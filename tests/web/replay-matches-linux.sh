#!/usr/bin/env bash
# The game built for the web plays by the same rules, frame for frame, as
# the Linux build: the replay harness of each build, on the same scripted
# input and seed, must print the same JSON lines of game state.
#   tests/web/replay-matches-linux.sh LINUX_REPLAY WEB_REPLAY_JS
# e.g. build/Quarvel/quarvel-replay build-web/quarvel-replay.js. The Linux
# harness opens the game's window: it uses DISPLAY, or a private Xvfb
# (xvfb-run) where none is set.
set -euo pipefail
linux=${1:?usage: $0 LINUX_REPLAY WEB_REPLAY_JS}
web=${2:?usage: $0 LINUX_REPLAY WEB_REPLAY_JS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A few minutes of play: the pointer sweeps to and fro under the ball's
# path, a click starts the first game, the space bar the next one after the
# ball is lost, and Escape on the title screen ends the run.
awk 'BEGIN {
  for (i = 0; i < 6000; i++) {
    x = int(320 + 300 * sin(i / 23.0) * cos(i / 211.0));
    keys = "";
    if (i >= 3000 && i % 400 < 3) keys = " SPACE";
    if (i >= 5990) keys = " ESCAPE";
    printf "%d 400 %d%s\n", x, (i % 500 == 10) ? 1 : 0, keys;
  }
}' > "$work/input.txt"

run_linux() {
  if [ -n "${DISPLAY:-}" ]; then "$linux" "$@"; else xvfb-run -a "$linux" "$@"; fi
}

status=0
for seed in 7 12345; do
  run_linux --seed "$seed" "$work/input.txt" > "$work/linux-$seed.jsonl"
  node "$web" --seed "$seed" "$work/input.txt" > "$work/web-$seed.jsonl"
  frames=$(wc -l < "$work/linux-$seed.jsonl")
  # The input must have played: bricks broken in some frame, and a game lost.
  if ! grep -q '"gScore":[1-9]' "$work/linux-$seed.jsonl" || [ "$frames" -lt 1000 ]; then
    echo "seed $seed: the input did not play a game ($frames frames, no brick broken)" >&2
    status=1
    continue
  fi
  if cmp -s "$work/linux-$seed.jsonl" "$work/web-$seed.jsonl"; then
    echo "seed $seed: $frames frames, the same on the web as on Linux"
  else
    echo "seed $seed: the web build's replay differs from the Linux build's:" >&2
    diff "$work/linux-$seed.jsonl" "$work/web-$seed.jsonl" | head -n 6 >&2
    status=1
  fi
done
exit $status
