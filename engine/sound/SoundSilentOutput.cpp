// The silent output: where not even SDL's dummy driver opens, this thread
// takes the device's place (in a web page, a timer does:
// SoundSilentOutputWeb.cpp). It mixes one device buffer per 10 ms of real
// time, as a device would ask for them, so sounds end when they would have
// been heard, callbacks run, and isPlaying stays truthful.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "SoundOutputState.h"

namespace snd {

namespace {

// Never destroyed: the thread is joined by shutdown, which also runs at exit.
std::thread *gThread = nullptr;
std::atomic<bool> gRunning(false);

void run() {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::microseconds(1000000LL * kDeviceFrames / kOutputRate);
  std::vector<int16_t> buffer((size_t)kDeviceFrames * 2);
  Clock::time_point next = Clock::now();
  while (gRunning.load()) {
    mixUnheard(buffer.data(), kDeviceFrames);
    next += period;
    Clock::time_point now = Clock::now();
    // Fallen far behind (a stopped process, a loaded machine): keep the pace
    // from here rather than rushing through the backlog.
    if (now - next > 10 * period) next = now;
    std::this_thread::sleep_until(next);
  }
}

} // namespace

bool startSilentOutput() {
  if (gThread) return true;
  gRunning = true;
  try {
    gThread = new std::thread(run);
  } catch (...) {
    gRunning = false;
    return false;
  }
  return true;
}

void stopSilentOutput() {
  if (!gThread) return;
  gRunning = false;
  gThread->join();
  delete gThread;
  gThread = nullptr;
}

} // namespace snd
