// Stream figures for a piece of Ogg Vorbis music (the build's own piece, or
// the file given): stream_bench [file.ogg]
//  1. What decoding costs, as a multiple of real time (higher is cheaper):
//     vorbisfile alone, and the whole play through the mixer in pull mode.
//  2. Memory the object holds per minute of music, against the decoded PCM
//     a whole-file load would hold.
//  3. The longest time one refill held the output lock (upper bound: the
//     render call that ran it, 1024 frames of mixing included), and how long
//     a load takes in all (an upper bound of its time under the lock).

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "KAudio.h"
#include "sound/SoundOutput.h"
#include "support/Files.h"

using Clock = std::chrono::steady_clock;

namespace {

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// This thread's processor time in seconds: what a call costs without the
// time other programs had the processor (the machine may be busy).
double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

long heldBytes() {
  struct mallinfo2 m = mallinfo2();
  return (long)(m.uordblks + m.hblkhd);
}

} // namespace

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : QUARVEL_MUSIC_FILE;
  OggVorbis_File vf;
  if (ov_fopen(path, &vf) != 0) {
    printf("stream: cannot open %s\n", path);
    return 1;
  }
  double seconds = ov_time_total(&vf, -1);
  int channels = ov_info(&vf, -1)->channels;
  long rate = ov_info(&vf, -1)->rate;
  std::vector<char> chunk(4096);
  int section = 0;
  Clock::time_point start = Clock::now();
  long pcmBytes = 0, n;
  while ((n = ov_read(&vf, chunk.data(), (int)chunk.size(), 1, 2, 1, &section)) != 0)
    if (n > 0) pcmBytes += n;
  double plain = since(start);
  ov_clear(&vf);
  std::vector<uint8_t> file = readFile(path);
  printf("stream: %s, %.1f s, %d channels at %ld Hz, %zu bytes\n", path, seconds, channels, rate, file.size());
  printf("decode, vorbisfile alone: %.1f ms, %.0f x real time\n", plain * 1000, seconds / plain);

  snd::setPullMode(true);
  KAudio::setGlobalVolume(100, 100);
  // Memory: what a load adds to what the program holds.
  long before = heldBytes();
  KAudio *music = new KAudio;
  start = Clock::now();
  bool loaded = music->loadStream(path);
  double fileLoad = since(start);
  long held = heldBytes() - before;
  if (!loaded) {
    printf("stream: %s does not load as a stream\n", path);
    return 1;
  }
  double perMinute = 60.0 / seconds;
  printf("memory held per minute: %.0f KB (file image, decoder, two buffers) against %.0f KB of decoded PCM: %.1f%%\n",
         held * perMinute / 1024, pcmBytes * perMinute / 1024, 100.0 * held / pcmBytes);

  // The whole play in 1024-frame calls, each running one refill.
  const int frames = 1024;
  std::vector<int16_t> out(2 * frames);
  std::vector<double> calls, cpu;
  music->setVolume(100);
  music->playStream(false);
  start = Clock::now();
  while (music->isPlaying()) {
    Clock::time_point t = Clock::now();
    double c = threadSeconds();
    snd::render(out.data(), frames);
    cpu.push_back(threadSeconds() - c);
    calls.push_back(since(t));
  }
  double played = since(start);
  double audio = (double)calls.size() * frames / snd::kOutputRate;
  printf("decode, whole play through the mixer: %.1f ms for %.1f s, %.0f x real time\n", played * 1000, audio,
         audio / played);
  std::sort(calls.begin(), calls.end());
  std::sort(cpu.begin(), cpu.end());
  printf("refill holding the output lock: longest %.0f us of processor time (median %.0f us); "
         "in wall time longest %.0f us, median %.0f us (a buffer lasts %.0f us)\n",
         cpu.back() * 1e6, cpu[cpu.size() / 2] * 1e6, calls.back() * 1e6, calls[calls.size() / 2] * 1e6,
         1e6 * frames / snd::kOutputRate);

  start = Clock::now();
  music->loadStreamFromMemory(file.data(), (long)file.size());
  double memoryLoad = since(start);
  printf("loads in all (the lock is held for part of it): from the file %.0f us (its read outside the lock), "
         "from memory %.0f us (its copy inside)\n",
         fileLoad * 1e6, memoryLoad * 1e6);
  delete music;
  return 0;
}
