#include "AppServices.h"

#include "AlertDialog.h"
#include "window/WindowSystem.h"

#include <errno.h>
#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

extern char **environ;

namespace appsvc {

namespace {
ClockFn gClock = nullptr;
MessageSink gSink = nullptr;
AlertPrelude gPrelude = nullptr;
char gAppName[64] = "";
}  // namespace

void setAppName(const char *name) { snprintf(gAppName, sizeof gAppName, "%s", name ? name : ""); }
const char *appName() { return gAppName[0] ? gAppName : "Quarvel"; }
bool appNamed() { return gAppName[0] != 0; }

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

uint64_t microseconds() { return gClock ? gClock() : realMicroseconds(); }

uint64_t realMicroseconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

void setClock(ClockFn fn) { gClock = fn; }

bool clockReplaced() { return gClock != nullptr; }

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

void setMessageSink(MessageSink sink) { gSink = sink; }

void setAlertPrelude(AlertPrelude prelude) { gPrelude = prelude; }

void alert(const char *text1, const char *text2) {
  const char *a = text1 ? text1 : "";
  const char *b = text2 ? text2 : "";
  if (gPrelude) gPrelude();
  if (gSink) {
    gSink(a, b);
    return;
  }
  // Without a display the texts still reach the user on standard error.
  char both[600];
  // Each text is cut at 255 characters, as the alert always has.
  snprintf(both, sizeof both, "%.255s%s%.255s", a, (a[0] && b[0]) ? "\n" : "", b);
  // The dialog opens its own connection to the desktop, so it works before
  // (and without) the video side being up. It runs in this process: SDL's
  // own message box forks the whole running game to show itself.
  int endingSignal = 0;
  bool shown = showAlertDialog(appName(), both, &endingSignal);
  if (endingSignal) {
    // Asked to end (a logout, `timeout`, a service manager): the dialog is
    // gone, and so is the program, as the signal's default would have it.
    signal(endingSignal, SIG_DFL);
    raise(endingSignal);
    _exit(128 + endingSignal);
  }
  // No X display (a Wayland session without XWayland): a window of the
  // game's own, where a desktop can be opened at all.
  if (!shown) shown = ws::showMessageWindow(appName(), both);
  if (!shown) {
    for (char *c = both; *c; c++)
      if (*c == '\n') *c = ' ';
    fprintf(stderr, "%s: %s\n", appName(), both);
    fflush(stderr);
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
