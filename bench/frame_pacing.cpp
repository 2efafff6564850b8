// Frame pacing as the game runs it: 600 flips of a real window at
// setMaxFrameRate(75), the old spinning wait beside the sleeping one in the
// same run, for an empty frame and the game's busiest, first on a machine
// left alone and then with two busy processes beside it. Prints the frame
// period's mean, median, 99th percentile and maximum in milliseconds, timed
// from the outside with a steady clock, and the process's CPU time per frame
// (every thread, the driver's included), beside the scene's own cost.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "BusiestFrame.h"
#include "KVyk.h"
#include "window/FrameWaitTesting.h"

namespace {

const int kFrames = 600;
const int kSettle = 75;  // frames before each measure, so the wait has learnt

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

void measure(KWindow *window, const char *setting, const char *scene, const char *wait,
             const std::function<void()> &draw) {
  for (int i = 0; i < kSettle; i++) frame(window, draw);
  std::vector<double> periods;
  double cpuBefore = cpuMs();
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; i++) {
    frame(window, draw);
    auto now = std::chrono::steady_clock::now();
    periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  double cpu = (cpuMs() - cpuBefore) / kFrames;
  double sum = 0;
  for (double p : periods) sum += p;
  std::sort(periods.begin(), periods.end());
  printf("%-20s %-8s %-6s mean %6.3f  median %6.3f  p99 %6.3f  max %6.3f  CPU %6.3f ms/frame\n", setting, scene, wait,
         sum / kFrames, periods[kFrames / 2], periods[(size_t)(kFrames * 0.99)], periods.back(), cpu);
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

int main() {
  KWindow *window = KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "pacing")) {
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
      std::vector<pid_t> busy = startBusy(busyCount);
      for (auto &s : scenes) {
        pacing::setSpinningWait(true);
        measure(window, setting, s.name, "spin", s.draw);
        pacing::setSpinningWait(false);
        measure(window, setting, s.name, "sleep", s.draw);
      }
      stopBusy(busy);
    }
  }
  delete window;
  return 0;
}
