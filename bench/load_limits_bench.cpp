// Loads that must always end, and a mixer that never waits for them:
// bench_load_limits
//  1. Legitimate music, with a looping effect playing: a 4-minute Ogg
//     Vorbis stream (from its file and from memory) and a 3-minute module.
//     Each is loaded, played once through its loop point and replaced. For
//     each step, its own time and the longest pull of the mix meanwhile: a
//     thread pulls a device buffer (10 ms) from the mixer, at eight times
//     the pace of a device so that the loop comes round soon, and times
//     every pull (the wait for the output lock and the mixing, refills
//     included), in milliseconds.
//  2. Hostile files, generated (every family of hostile module in
//     tools/modgen/Hostile.h, and Ogg files): each loaded as every kind it
//     can be, in a process of its own, with its result, its time, the
//     process's CPU time and peak memory (a process that only starts shows
//     the baseline), and the longest pull of the mix while it loads, while
//     it plays (two seconds of output, pulled at eight times a device's
//     pace, looping where the song is short) and while another sound
//     replaces it.
// The pulling threads ask for a real-time priority, as SDL does for its
// audio thread; the last line says whether they had it.

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KAudio.h"
#include "Hostile.h"
#include "ModGen.h"
#include "SoundGen.h"
#include "VorbisBuild.h"
#include "sound/SoundOutput.h"
#include "support/Files.h"

using Clock = std::chrono::steady_clock;
typedef std::vector<uint8_t> Bytes;

namespace {

std::string gFolder;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string put(const std::string &name, const Bytes &bytes) {
  std::string path = gFolder + "/" + name;
  writeFileAt(path, bytes);
  return path;
}

// This thread's processor time, in milliseconds.
double threadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A device buffer every 1.25 ms: eight times a device's pace.
const std::chrono::microseconds kFastDevice(1250);

// Whether the pulling threads run at a real-time priority, as SDL asks for
// its audio thread: on a busy machine a thread of ordinary priority waits
// for a core for tens of milliseconds, which says nothing about the mixer.
std::atomic<bool> gRealTime{false};

// The longest pull of the mix: a thread of its own pulls a device buffer
// from the mixer (in pull mode) every `period`, as a device asks for them
// and times every pull, from construction
// until longestPullMs().
class PullWatch {
public:
  explicit PullWatch(std::chrono::microseconds period)
      : _thread([this, period] {
          sched_param realTime{};
          realTime.sched_priority = 10;
          gRealTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) == 0;
          std::vector<int16_t> pcm(2 * snd::kDeviceFrames);
          Clock::time_point next = Clock::now();
          while (_watching) {
            Clock::time_point asked = Clock::now();
            const double cpuBefore = threadCpuMs();
            snd::render(pcm.data(), snd::kDeviceFrames);
            const double took = msSince(asked);
            _longest = std::max(_longest.load(), took);
            _longestWork = std::max(_longestWork.load(), threadCpuMs() - cpuBefore);
            _pulls.push_back(took);
            _frames += snd::kDeviceFrames;
            next += period;
            std::this_thread::sleep_until(next);
          }
        }) {}
  ~PullWatch() { longestPullMs(); }

  // Until `frames` more frames have been pulled.
  void pull(long frames) {
    long until = _frames + frames;
    while (_frames < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stops the watch; the longest pull seen, in milliseconds.
  double longestPullMs() {
    _watching = false;
    if (_thread.joinable()) _thread.join();
    return _longest;
  }
  // The pull that only one in a thousand pulls took longer than.
  double pullPerMilleMs() {
    longestPullMs();
    if (_pulls.empty()) return 0;
    std::vector<double> sorted = _pulls;
    std::sort(sorted.begin(), sorted.end());
    return sorted[(size_t)(sorted.size() * 0.999)];
  }
  // The most processor time one pull took itself: a pull much longer than
  // this waited, for a lock or for a processor.
  double longestWorkMs() {
    longestPullMs();
    return _longestWork;
  }

private:
  std::atomic<bool> _watching{true};
  std::atomic<double> _longest{0}, _longestWork{0};
  std::atomic<long> _frames{0};
  std::vector<double> _pulls;  // every pull's time: the pulling thread's until it is joined
  std::thread _thread;
};

// ---- 1. legitimate music ----------------------------------------------------

// `step` with a pull watch running: its time and the longest pull.
void timeStep(const char *what, const std::function<bool(PullWatch &)> &step) {
  PullWatch watch(kFastDevice);
  Clock::time_point start = Clock::now();
  bool ok = step(watch);
  double took = msSince(start);
  printf("%-56s %-6s %9.1f ms, longest pull %6.2f ms (its most work %5.2f ms; 99.9th percentile %5.2f ms)\n", what,
         ok ? "ok" : "FAILED", took, watch.longestPullMs(), watch.longestWorkMs(), watch.pullPerMilleMs());
}

// Plays a sound through its loop point: `seconds` of music and one more.
bool playThroughTheLoop(PullWatch &watch, const std::function<void()> &play, double seconds) {
  play();
  watch.pull((long)((seconds + 1) * snd::kOutputRate));
  return true;
}

void legitimate() {
  // Four minutes of the music piece, looped and encoded as one stream.
  std::vector<float> piece = soundgen::synthMusic(), music;
  while (music.size() < 2u * soundgen::kRate * 240) music.insert(music.end(), piece.begin(), piece.end());
  Bytes ogg = soundgen::encodeOgg(music, 2, 0x4D55, 0.4f, "four minutes");
  std::string oggPath = put("four_minutes.ogg", ogg);
  // The example tune's orders played twelve times over: about three minutes.
  modgen::Song song = modgen::tune();
  std::vector<uint8_t> orders = song.orders;
  for (int i = 1; i < 12; i++) song.orders.insert(song.orders.end(), orders.begin(), orders.end());
  std::string modPath = put("three_minutes.xm", modgen::writeXm(song));

  // A looping effect keeps the device busy meanwhile.
  Bytes wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0x10, 0x27, 0, 0};
  for (int i = 0; i < 5000; i++) {
    int16_t v = (int16_t)(3000 * sin(i * 0.05));
    wave.push_back((uint8_t)v);
    wave.push_back((uint8_t)(v >> 8));
  }
  snd::setPullMode(true);
  KAudio effect, stream, module, other;
  effect.loadSample(put("loop.wav", wave).c_str(), 100, true, 1);
  effect.playSample();
  // The module's length: its render to a file "to the loop point".
  double songSeconds = 0;
  {
    std::string raw = gFolder + "/song.raw";
    Clock::time_point start = Clock::now();
    if (module.loadModule(modPath.c_str()) && module.renderModuleToFile(raw.c_str(), 0))
      songSeconds = readFile(raw).size() / 4.0 / snd::kOutputRate;
    printf("the module rendered to a file once through: %.1f s of music in %.0f ms\n", songSeconds, msSince(start));
  }
  printf("pulled at 8x a device's pace; Ogg file %zu bytes (%.0f s), module %s\n", ogg.size(),
         music.size() / 2.0 / soundgen::kRate, modPath.c_str());
  // The machine's own share: the same pulls with nothing but the effect
  // playing. A long pull here is the machine stalling the pulling thread
  // (a virtual machine's processor taken away, say), not the music.
  timeStep("control: the effect alone, 30 s of pulls", [&](PullWatch &w) {
    w.pull(240L * snd::kOutputRate);  // at 8x a device's pace
    return true;
  });
  for (int round = 0; round < 2; round++) {
    timeStep("load: 4-minute stream from its file", [&](PullWatch &) { return stream.loadStream(oggPath.c_str()); });
    timeStep("load: 4-minute stream from memory",
             [&](PullWatch &) { return stream.loadStreamFromMemory(ogg.data(), (long)ogg.size()); });
    timeStep("play: the stream through its loop point", [&](PullWatch &w) {
      return playThroughTheLoop(w, [&] { stream.playStream(true); }, music.size() / 2.0 / soundgen::kRate);
    });
    timeStep("load: 3-minute module, the stream playing", [&](PullWatch &) { return module.loadModule(modPath.c_str()); });
    timeStep("play: the module through its loop point, and the stream",
             [&](PullWatch &w) { return playThroughTheLoop(w, [&] { module.playModule(true); }, songSeconds); });
    timeStep("replace: the stream, playing, by another", [&](PullWatch &) { return stream.loadStream(oggPath.c_str()); });
    timeStep("replace: the module, playing, by a sample",
             [&](PullWatch &) { return module.loadSample(put("loop.wav", wave).c_str(), 100, true, 1); });
    timeStep("replace: the stream by a module", [&](PullWatch &) { return stream.loadModule(modPath.c_str()); });
  }
  effect.stopSample();
  printf("the pulling threads ran at %s priority\n", gRealTime ? "a real-time" : "an ordinary");
}

// ---- 2. hostile files ---------------------------------------------------------

enum Kind { asModule, asStreamFile, asStreamMemory, asSample };
const char *kKindNames[] = {"module", "stream from file", "stream from memory", "sample"};

// One load in a child process: its result, time and peak memory.
void probe(const std::string &what, const std::string &path, Kind kind) {
  fflush(stdout);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    alarm(120);
    snd::setPullMode(true);
    Bytes bytes;
    if (kind == asStreamMemory) bytes = readFile(path);
    KAudio a;
    Clock::time_point start = Clock::now();
    bool ok;
    double loadPull;
    {
      PullWatch watch(std::chrono::milliseconds(10));
      ok = kind == asModule         ? a.loadModule(path.c_str())
           : kind == asStreamFile   ? a.loadStream(path.c_str())
           : kind == asStreamMemory ? a.loadStreamFromMemory(bytes.data(), (long)bytes.size())
                                    : a.loadSample(path.c_str(), 100, false, 1);
      loadPull = watch.longestPullMs();
    }
    double took = msSince(start);
    // Played for two seconds of output, pulled back to back, then replaced.
    double playPull = 0, replacePull = 0;
    if (ok) {
      PullWatch watch(kFastDevice);
      kind == asModule ? a.playModule(true) : kind == asSample ? a.playSample() : a.playStream(true);
      watch.pull(2 * snd::kOutputRate);
      playPull = watch.longestPullMs();
      PullWatch replacing(std::chrono::milliseconds(10));
      a.loadSample(put(std::string("replace_") + std::to_string(getpid()) + ".wav", Bytes()).c_str(), 100, false, 1);
      replacePull = replacing.longestPullMs();
    }
    char line[512];
    int n = snprintf(line, sizeof line, "%s in %.1f ms (longest pull: load %.2f, play %.2f, replace %.2f ms)%s%s",
                     ok ? "loaded" : "refused", took, loadPull, playPull, replacePull, ok ? "" : ": ",
                     ok ? "" : a.errorText());
    if (write(pipeEnds[1], line, (size_t)n) < 0) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  char line[512] = "";
  ssize_t n = read(pipeEnds[0], line, sizeof line - 1);
  line[n > 0 ? n : 0] = 0;
  close(pipeEnds[0]);
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  if (WIFSIGNALED(status)) snprintf(line, sizeof line, "DIED of signal %d", WTERMSIG(status));
  double cpu = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
               usage.ru_stime.tv_usec / 1e3;
  printf("%-40s as %-18s %s; CPU %.0f ms, peak %ld MB\n", what.c_str(), kKindNames[kind], line, cpu,
         usage.ru_maxrss / 1024);
}

// A page start every `step` bytes; from 32 on, each announces a page of
// some 50 KB whose checksum is wrong.
Bytes falseStarts(size_t bytes, size_t step = 32) {
  Bytes b(bytes, 0xFF);
  for (size_t i = 0; i + 27 <= bytes; i += step) {
    memcpy(&b[i], "OggS", 4);
    if (step >= 32) b[i + 4] = 0;
  }
  return b;
}

void hostile() {
  probe("(a process that only starts)", put("empty.txt", {}), asSample);
  for (const modgen::HostileModule &h : modgen::hostileModules())
    probe(h.name + ", " + std::to_string(h.bytes.size()) + " B", put(h.name, h.bytes), asModule);

  struct OggFile {
    std::string what, path;
  };
  Bytes tone = soundgen::encodeOgg(std::vector<float>(44100, 0.25f), 1, 0x544F, 0.4f, "tone");
  Bytes zeros = tone;
  zeros.resize(zeros.size() + (128u << 20), 0);
  std::vector<OggFile> oggs = {
      {"one codebook of 2^20 entries", put("book20.ogg", soundgen::vorbisWithCodebooks({1 << 20}, 10))},
      {"256 codebooks of 2^19 entries", put("books19.ogg", soundgen::vorbisWithCodebooks(std::vector<long>(256, 1 << 19), 10))},
      {"20000 streams that only begin", put("beginnings.ogg", soundgen::oggBeginningsOnly(20000))},
      {"valid Ogg and 128 MB of zeros", put("zeros.ogg", zeros)},
      {"4 MB of false page starts", put("false_starts.ogg", falseStarts(4 << 20))},
      {"64 MB of \"OggS\" every 4 bytes", put("oggs4.ogg", falseStarts(64 << 20, 4))},
      {"64 MB of false page starts", put("false_starts64.ogg", falseStarts(64 << 20))},
      {"silence decoding past the sample limit", put("long_silence.ogg", soundgen::vorbisWithCodebooks({16, 16}, (1 << 20) + 4096))},
      {"floor 0 of order 255", put("floor0.ogg", soundgen::vorbisWithShape({1, 11, 255, 0, 1, 1}, 8000))},
      {"255 channels of 2048", put("channels.ogg", soundgen::vorbisWithShape({255, 11, 0, 0, 1, 1}, 8000))},
      {"residue of 4096 partitions a block", put("partitions.ogg", soundgen::vorbisWithShape({1, 13, 0, 4096, 1, 1}, 8000))},
      {"every block's cost at the limits", put("limits.ogg", soundgen::vorbisWithShape({1, 13, 64, 4096, 4, 16}, 8000))},
  };
  // A second section whose setup is at the limits: its decoder is set up
  // when play reaches it, in the stream's own thread.
  Bytes chained = soundgen::vorbisWithCodebooks({16, 16}, 200, 1);
  Bytes second = soundgen::vorbisWithCodebooks({1 << 14, 1 << 14}, 200, 2);
  chained.insert(chained.end(), second.begin(), second.end());
  oggs.push_back({"a second section at the limits", put("chained.ogg", chained)});
  zeros = Bytes();
  for (const OggFile &o : oggs)
    for (Kind k : {asStreamFile, asStreamMemory, asSample}) probe(o.what, o.path, k);
  std::string huge = put("huge.ogg", tone);
  if (truncate(huge.c_str(), (off_t)3 << 30) == 0)
    for (Kind k : {asStreamFile, asSample}) probe("3 GiB file (sparse)", huge, k);
}

} // namespace

int main() {
  char folder[] = "/tmp/quarvel_limits_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  gFolder = folder;
  // The hostile files first: their processes are forked before the device
  // thread exists.
  hostile();
  legitimate();
  if (system(("rm -rf " + gFolder).c_str()) != 0) return 1;
  return 0;
}
