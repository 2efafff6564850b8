// The silent output in a web page, where there are no threads: a timer of
// the page mixes the device buffers that are due, one per 10 ms of real
// time, as SoundSilentOutput.cpp's thread does on Linux. SDL's dummy driver
// needs a thread, so in a page without Web Audio this is what keeps
// sounds ending, callbacks running and isPlaying truthful. The timer fires
// between the game's frames, like the page's audio callback.

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <vector>

#include "SoundOutputState.h"

namespace snd {

namespace {

const double kPeriodMs = 1000.0 * kDeviceFrames / kOutputRate;

long gTimer = 0;
double gNext = 0;

void tick(void *) {
  static std::vector<int16_t> buffer((size_t)kDeviceFrames * 2);
  double now = emscripten_get_now();
  // Fallen far behind (a hidden tab's timers run once a second): keep the
  // pace from here rather than rushing through the backlog.
  if (now - gNext > 10 * kPeriodMs) gNext = now;
  while (gNext <= now) {
    mixUnheard(buffer.data(), kDeviceFrames);
    gNext += kPeriodMs;
  }
}

} // namespace

bool startSilentOutput() {
  if (gTimer) return true;
  gNext = emscripten_get_now();
  gTimer = emscripten_set_interval(tick, kPeriodMs, nullptr);
  return gTimer != 0;
}

void stopSilentOutput() {
  if (!gTimer) return;
  emscripten_clear_interval(gTimer);
  gTimer = 0;
}

} // namespace snd
