// What the application services ask of Linux itself: the executable's own
// path, an exact sleep on the monotonic clock, and starting the browser.
#include <errno.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <thread>

#include "AppServices.h"

extern char **environ;

namespace appsvc {

bool executablePath(char *out, size_t size) {
  if (size == 0) return false;
  ssize_t n = readlink("/proc/self/exe", out, size - 1);
  if (n <= 0) {
    out[0] = 0;
    return false;
  }
  out[n] = 0;
  return true;
}

void sleepUntil(uint64_t micros) {
  // The kernel may round a wake up by the thread's timer slack (50 us by
  // default) to batch it with others; a frame's wait wants it close.
  static thread_local bool slackSet = false;
  if (!slackSet) {
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    slackSet = true;
  }
  struct timespec until;
  until.tv_sec = (time_t)(micros / 1000000u);
  until.tv_nsec = (long)(micros % 1000000u) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

bool openURL(const char *url) {
  // xdg-open is found on PATH and started directly: no shell sees the
  // address, and no fork copies this (threaded) program. The opener gets
  // none of our descriptors beyond the standard three, so it can never hold
  // the display connection or a caller's pipe.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  char *const argv[] = {(char *)"xdg-open", (char *)url, nullptr};
  pid_t pid;
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // Reaped on the side: an opener that waits for the browser holds nobody up.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace appsvc
