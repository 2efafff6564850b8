// Frame pacing as the game runs it: 600 flips of a real window at
// setMaxFrameRate(75), the old spinning wait beside the sleeping one in
// the same run, taking turns, for an empty frame and the game's busiest,
// first on a machine left alone and then with two busy processes beside it. Prints the frame period's
// mean, median, 99th percentile and maximum in milliseconds, timed from the
// outside with a steady clock, and the process's CPU time per frame (every
// thread, the driver's included), with what it costs beyond the scene's own
// cost paced by a bare sleep (see sceneCost). With --full-screen the game's
// full screen is timed instead (on a compositor: presented frames on an
// output of its own refresh).
//
// Run: bench/frame_pacing.sh (a private X server, some three minutes). The
// machine's load average is printed beside each setting.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "BusiestFrame.h"
#include "KVyk.h"
#include "window/FrameWaitTesting.h"

namespace {

const int kFrames = 600;
const int kSettle = 75;  // frames before each measure, so the wait has learnt
const int kBlock = 100;

double cpuMs() {
  struct rusage use;
  getrusage(RUSAGE_SELF, &use);
  return use.ru_utime.tv_sec * 1e3 + use.ru_utime.tv_usec / 1e3 + use.ru_stime.tv_sec * 1e3 +
         use.ru_stime.tv_usec / 1e3;
}

void frame(KWindow *window, const std::function<void()> &draw) {
  window->setWorldView(0, 0, 0, 1, true);
  draw();
  window->flipBackBuffer(false, true);
}

// The waits measured side by side: the old loop's spin and the sleeping
// wait.
struct Wait {
  const char *name;
  bool spinning;
};
const Wait kWaits[] = {{"spin", true}, {"sleep", false}};
const int kWaitCount = sizeof kWaits / sizeof kWaits[0];

// Frame periods and CPU time of one wait, gathered over several blocks.
struct Figures {
  std::vector<double> periods;
  double cpu = 0;
};

// One block of frames with the given wait; the first frame only starts the
// timing, so every period measured is one the wait paced.
void block(KWindow *window, const Wait &wait, int frames, const std::function<void()> &draw, Figures *out) {
  pacing::setSpinningWait(wait.spinning);
  frame(window, draw);
  double cpuBefore = cpuMs();
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; i++) {
    frame(window, draw);
    auto now = std::chrono::steady_clock::now();
    out->periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  out->cpu += cpuMs() - cpuBefore;
}

void print(const char *setting, const char *scene, const char *wait, Figures &f, double sceneCpu) {
  std::vector<double> &p = f.periods;
  double sum = 0;
  for (double v : p) sum += v;
  std::sort(p.begin(), p.end());
  const double cpu = f.cpu / p.size();
  printf("%-18s %-7s %-18s mean %6.3f  median %6.3f  p99 %6.3f  max %7.3f  CPU %6.3f ms/frame (%+.3f over the scene)\n",
         setting, scene, wait, sum / p.size(), p[p.size() / 2], p[(size_t)(p.size() * 0.99)], p.back(), cpu,
         cpu - sceneCpu);
}

// The waits take turns in blocks of 100 frames, so that whatever else the
// machine does meanwhile falls on all alike.
void measure(KWindow *window, const char *setting, const char *scene, const std::function<void()> &draw,
             double sceneCpu) {
  for (int i = 0; i < kSettle; i++) frame(window, draw);
  Figures figures[kWaitCount];
  const uint64_t spunBefore = pacing::framesSpunByChoice();
  for (int done = 0; done < kFrames; done += kBlock)
    for (int w = 0; w < kWaitCount; w++) block(window, kWaits[w], kBlock, draw, &figures[w]);
  for (int w = 0; w < kWaitCount; w++) print(setting, scene, kWaits[w].name, figures[w], sceneCpu);
  printf("%-18s %-7s margin learnt %.3f ms; frames the sleeping waits chose to spin: %llu\n", setting, scene,
         pacing::learnedMarginMicros() / 1000.0, (unsigned long long)(pacing::framesSpunByChoice() - spunBefore));
  fflush(stdout);
}

// The scene's own cost, twice: drawn back to back without a frame limit,
// and paced to 13 ms by a bare sleep to each frame's end (no margin, no
// spin, no care for lateness): the least any wait can cost. The paced
// figure is the fair one to hold a wait against, since every frame then
// starts from a sleep, as it does under the sleeping wait, with the caches
// and the processor's clock that a sleep leaves.
double sceneCost(KWindow *window, const char *scene, const std::function<void()> &draw) {
  window->setMaxFrameRate(0);
  for (int i = 0; i < kSettle; i++) frame(window, draw);
  double before = cpuMs();
  for (int i = 0; i < kFrames; i++) frame(window, draw);
  const double backToBack = (cpuMs() - before) / kFrames;
  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  auto paced = [&] {
    frame(window, draw);
    next.tv_nsec += 13000000;
    if (next.tv_nsec >= 1000000000) {
      next.tv_nsec -= 1000000000;
      next.tv_sec++;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  };
  for (int i = 0; i < kSettle; i++) paced();
  before = cpuMs();
  for (int i = 0; i < kFrames; i++) paced();
  const double bareSleep = (cpuMs() - before) / kFrames;
  printf("%-8s scene alone: CPU %.3f ms/frame back to back, %.3f ms/frame paced by a bare sleep\n", scene,
         backToBack, bareSleep);
  window->setMaxFrameRate(75);
  return bareSleep;
}

std::vector<pid_t> startBusy(int count) {
  std::vector<pid_t> busy;
  for (int i = 0; i < count; i++) {
    pid_t pid = fork();
    if (pid == 0) {
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
    if (pid > 0) busy.push_back(pid);
  }
  return busy;
}

void stopBusy(const std::vector<pid_t> &busy) {
  for (pid_t pid : busy) kill(pid, SIGKILL);
  for (pid_t pid : busy) waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char **argv) {
  const bool fullScreen = argc > 1 && strcmp(argv[1], "--full-screen") == 0;
  KWindow *window = KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, !fullScreen, "pacing")) {
    fprintf(stderr, "no window\n");
    return 1;
  }
  {  // the pictures go before the window and its context
    BusiestFrame busiest;
    if (!busiest.load()) return 1;
    const struct {
      const char *name;
      std::function<void()> draw;
    } scenes[] = {{"empty", [] {}}, {"busiest", [&] { busiest.draw(); }}};

    printf("%d frames at setMaxFrameRate(75), periods in ms\n", kFrames);
    double sceneCpu[2];
    for (int i = 0; i < 2; i++) sceneCpu[i] = sceneCost(window, scenes[i].name, scenes[i].draw);
    for (int busyCount : {0, 2}) {
      const char *setting = busyCount ? "two busy processes" : "idle";
      // "Idle" is only as idle as the machine: its load says how much.
      if (FILE *load = fopen("/proc/loadavg", "r")) {
        char line[128] = "";
        if (fgets(line, sizeof line, load)) printf("load average before \"%s\": %s", setting, line);
        fclose(load);
      }
      std::vector<pid_t> busy = startBusy(busyCount);
      for (int i = 0; i < 2; i++) measure(window, setting, scenes[i].name, scenes[i].draw, sceneCpu[i]);
      stopBusy(busy);
    }
  }
  delete window;
  return 0;
}
