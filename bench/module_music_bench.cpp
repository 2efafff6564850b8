// Module music figures, on the example tune (tools/modgen), in pull mode:
//  1. What playing it costs: the tune rendered by libopenmpt, refilled into the
//     double buffer and mixed, as a multiple of real time (higher is cheaper).
//  2. How long one refill holds the output lock: the refill runs in the
//     output's thread under that lock, so every mixer pass that contains one
//     is timed; a buffer lasts 23.2 ms and the device asks every 10 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "KAudio.h"
#include "ModGen.h"
#include "sound/SoundOutput.h"
#include "support/Files.h"

using Clock = std::chrono::steady_clock;

namespace {

std::string writeTune() {
  std::string path = "/tmp/quarvel_bench_tune.xm";
  std::vector<uint8_t> bytes = modgen::writeXm(modgen::tune());
  writeFileAt(path, bytes);
  return path;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main() {
  snd::setPullMode(true);
  std::string path = writeTune();
  KAudio music;
  if (!music.loadModule(path.c_str())) {
    printf("module: cannot load %s\n", path.c_str());
    return 1;
  }
  music.playModule(true);

  const int seconds = 120;
  const int passes = seconds * snd::kOutputRate / snd::kDeviceFrames;
  std::vector<int16_t> buffer(2 * snd::kDeviceFrames);
  std::vector<double> withRefill, without;
  long frame = 0;
  Clock::time_point start = Clock::now();
  for (int n = 0; n < passes; n++) {
    Clock::time_point t0 = Clock::now();
    snd::render(buffer.data(), snd::kDeviceFrames);
    double took = ms(Clock::now() - t0);
    // A pass that crosses a buffer end serves the callback, which refills.
    long next = frame + snd::kDeviceFrames;
    (next / 1024 != frame / 1024 ? withRefill : without).push_back(took);
    frame = next;
  }
  double elapsed = ms(Clock::now() - start) / 1000;
  std::sort(withRefill.begin(), withRefill.end());
  std::sort(without.begin(), without.end());
  printf("module: example tune, %d s of music rendered, refilled and mixed in %.1f ms: %.0f x real time\n",
         seconds, elapsed * 1000, seconds / elapsed);
  // The longest pass includes whatever preempted the thread on a busy machine;
  // the 99th percentile shows the refill's own cost.
  printf("module: output lock held by a %d-frame mixer pass with one 1024-frame refill: median %.3f ms, "
         "99th percentile %.3f ms, longest %.3f ms over %zu refills (without a refill: median %.3f ms); "
         "a buffer lasts 23.2 ms\n",
         snd::kDeviceFrames, withRefill[withRefill.size() / 2], withRefill[withRefill.size() * 99 / 100],
         withRefill.back(), withRefill.size(), without[without.size() / 2]);
  music.stopModule();
  remove(path.c_str());
  return 0;
}
