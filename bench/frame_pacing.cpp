// Frame pacing as the game runs it: 600 flips of a real window at
// setMaxFrameRate(75), the old spinning wait beside the sleeping one in the
// same run (taking turns), for an empty frame and the game's busiest, first on a machine
// left alone and then with two busy processes beside it. Prints the frame
// period's mean, median, 99th percentile and maximum in milliseconds, timed
// from the outside with a steady clock, and the process's CPU time per frame
// (every thread, the driver's included), beside the scene's own cost. With
// --full-screen the game's full screen is timed instead (on a compositor:
// presented frames on an output of its own refresh).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

// Frame periods and CPU time of one wait, gathered over several blocks.
struct Figures {
  std::vector<double> periods;
  double cpu = 0;
};

// One block of frames with the given wait; the first frame only starts the
// timing, so every period measured is one the wait paced.
void block(KWindow *window, bool spinning, int frames, const std::function<void()> &draw, Figures *out) {
  pacing::setSpinningWait(spinning);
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

void print(const char *setting, const char *scene, const char *wait, Figures &f) {
  std::vector<double> &p = f.periods;
  double sum = 0;
  for (double v : p) sum += v;
  std::sort(p.begin(), p.end());
  printf("%-18s %-7s %-5s mean %6.3f  median %6.3f  p99 %6.3f  max %7.3f  CPU %6.3f ms/frame", setting, scene, wait,
         sum / p.size(), p[p.size() / 2], p[(size_t)(p.size() * 0.99)], p.back(), f.cpu / p.size());
}

// The two waits take turns in blocks of 100 frames, so that whatever else
// the machine does meanwhile falls on both alike.
void measure(KWindow *window, const char *setting, const char *scene, const std::function<void()> &draw) {
  for (int i = 0; i < kSettle; i++) frame(window, draw);
  Figures spin, sleep;
  for (int done = 0; done < kFrames; done += kBlock) {
    block(window, true, kBlock, draw, &spin);
    block(window, false, kBlock, draw, &sleep);
  }
  print(setting, scene, "spin", spin);
  printf("\n");
  print(setting, scene, "sleep", sleep);
  printf("  (margin %.3f ms)\n", pacing::learnedMarginMicros() / 1000.0);
  fflush(stdout);
}

// The scene's own cost: drawn without a frame limit, so nothing waits.
void sceneCost(KWindow *window, const char *scene, const std::function<void()> &draw) {
  window->setMaxFrameRate(0);
  for (int i = 0; i < kSettle; i++) frame(window, draw);
  double before = cpuMs();
  for (int i = 0; i < kFrames; i++) frame(window, draw);
  printf("%-8s scene alone (no limit): CPU %.3f ms/frame\n", scene, (cpuMs() - before) / kFrames);
  window->setMaxFrameRate(75);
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
    for (auto &s : scenes) sceneCost(window, s.name, s.draw);
    for (int busyCount : {0, 2}) {
      const char *setting = busyCount ? "two busy processes" : "idle";
      // "Idle" is only as idle as the machine: its load says how much.
      if (FILE *load = fopen("/proc/loadavg", "r")) {
        char line[128] = "";
        if (fgets(line, sizeof line, load)) printf("load average before \"%s\": %s", setting, line);
        fclose(load);
      }
      std::vector<pid_t> busy = startBusy(busyCount);
      for (auto &s : scenes) measure(window, setting, s.name, s.draw);
      stopBusy(busy);
    }
  }
  delete window;
  return 0;
}
