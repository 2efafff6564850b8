// Loading a large sound while others play, on the device path (the dummy
// driver where there is no sound card): how long the load kept the output
// lock, which every device buffer needs, and whether a looping effect kept
// sounding meanwhile.
//  1. The load's own time for a ~50 MB 16-bit stereo WAVE (written to a
//     temporary folder first), in milliseconds.
//  2. The longest the output lock was held during that load, as seen by a
//     thread that takes and releases the lock over and over: the longest
//     wait for it, in milliseconds.
//  3. The longest gap between two device buffers, and the buffers mixed
//     without the looping effect in them, during the load; the same gap
//     over 400 ms without a load, for the driver's own pacing.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "KAudio.h"
#include "LockWatch.h"
#include "sound/SoundOutput.h"

using Clock = std::chrono::steady_clock;

namespace {

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A 16-bit stereo WAVE of `frames` frames, never silent.
bool writeWave(const std::string &path, uint32_t frames) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back((v >> (8 * i)) & 0xFF);
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put(36 + frames * 4, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(frames * 4, 4);
  bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
  std::vector<uint8_t> chunk(1 << 20);
  for (size_t i = 0; i < chunk.size(); i += 2) {
    chunk[i] = (uint8_t)(i * 7);
    chunk[i + 1] = 0x20;
  }
  for (uint64_t left = (uint64_t)frames * 4; ok && left > 0;) {
    size_t n = (size_t)std::min<uint64_t>(left, chunk.size());
    ok = fwrite(chunk.data(), 1, n, f) == n;
    left -= n;
  }
  return fclose(f) == 0 && ok;
}

struct Watch {
  std::atomic<bool> during{false};
  Clock::time_point last;
  double longestGap = 0;
  int buffers = 0, silentBuffers = 0;
};
Watch gWatch;

// In the device thread, with the lock held.
void observe(const int16_t *frames, int count, void *) {
  Clock::time_point now = Clock::now();
  if (gWatch.during) {
    gWatch.longestGap = std::max(gWatch.longestGap, msBetween(gWatch.last, now));
    gWatch.buffers++;
    bool silent = true;
    for (int i = 0; i < count * 2 && silent; i++) silent = frames[i] == 0;
    gWatch.silentBuffers += silent;
  }
  gWatch.last = now;
}

} // namespace

int main() {
  char folder[] = "/tmp/quarvel_load_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::string big = std::string(folder) + "/big.wav", loop = std::string(folder) + "/loop.wav";
  const uint32_t bigFrames = 13 * 1000 * 1000;  // 52 MB of PCM
  if (!writeWave(big, bigFrames) || !writeWave(loop, 4410)) {
    fprintf(stderr, "cannot write the sounds under %s\n", folder);
    return 1;
  }

  KAudio effect, large;
  if (!effect.loadSample(loop.c_str(), 100, true, 1)) return 1;
  snd::setOutputObserver(observe, nullptr);
  effect.playSample();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  // The same watch over 400 ms without a load: the driver's own pacing.
  gWatch.during = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  gWatch.during = false;
  double idleGap = gWatch.longestGap;
  int idleBuffers = gWatch.buffers;
  gWatch.longestGap = 0;
  gWatch.buffers = gWatch.silentBuffers = 0;

  LockWatch lockWatch(std::chrono::microseconds(200));
  gWatch.during = true;
  Clock::time_point start = Clock::now();
  bool ok = large.loadSample(big.c_str(), 100, false, 1);
  Clock::time_point end = Clock::now();
  gWatch.during = false;
  double longestWait = lockWatch.longestWaitMs();
  effect.stopSample();
  snd::setOutputObserver(nullptr, nullptr);

  printf("device driver: %s, device buffer %.1f ms\n", snd::deviceDriver() ? snd::deviceDriver() : "none",
         1000.0 * snd::kDeviceFrames / snd::kOutputRate);
  printf("load of a %.1f MB WAVE: %s in %.1f ms\n", (44.0 + bigFrames * 4.0) / 1e6, ok ? "loaded" : "FAILED",
         msBetween(start, end));
  printf("longest hold of the output lock during the load: %.3f ms\n", longestWait);
  printf("without a load, 400 ms: %d device buffers, longest gap between two %.1f ms\n", idleBuffers, idleGap);
  printf("during the load: %d device buffers, longest gap between two %.1f ms, %d without the looping effect\n",
         gWatch.buffers, gWatch.longestGap, gWatch.silentBuffers);
  remove(big.c_str());
  remove(loop.c_str());
  rmdir(folder);
  return ok ? 0 : 1;
}
