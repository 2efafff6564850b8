#include "PageMixTimer.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <vector>

#include "SoundOutputState.h"

namespace snd {

namespace {
const double kPeriodMs = 1000.0 * kDeviceFrames / kOutputRate;
} // namespace

bool PageMixTimer::start() {
  if (_timer) return true;
  _next = emscripten_get_now();
  _timer = emscripten_set_interval(tick, kPeriodMs, this);
  return _timer != 0;
}

void PageMixTimer::stop() {
  if (!_timer) return;
  emscripten_clear_interval(_timer);
  _timer = 0;
}

void PageMixTimer::tick(void *self) {
  PageMixTimer &t = *static_cast<PageMixTimer *>(self);
  // One page thread: the timers can share the buffer they drop.
  static std::vector<int16_t> buffer((size_t)kDeviceFrames * 2);
  double now = emscripten_get_now();
  // Time not wanted is not made up later: the pace starts again from now.
  if (t._wanted && !t._wanted()) {
    t._next = now;
    return;
  }
  // Fallen far behind (a hidden tab's timers run once a second): keep the
  // pace from here rather than rushing through the backlog.
  if (now - t._next > 10 * kPeriodMs) t._next = now;
  while (t._next <= now) {
    mixUnheard(buffer.data(), kDeviceFrames);
    t._next += kPeriodMs;
  }
}

} // namespace snd
