// The application services every platform shares: the game's name, the
// clock a test may replace, and where alerts go. What the platform itself
// provides (the package's place, sleeping, the alert's window, the browser)
// is in linux/ and web/.
#include "AppServices.h"

#include <time.h>

#include <cstdio>

#include "AlertPresenter.h"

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

uint64_t microseconds() { return gClock ? gClock() : realMicroseconds(); }

uint64_t realMicroseconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

void setClock(ClockFn fn) { gClock = fn; }

bool clockReplaced() { return gClock != nullptr; }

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
  presentAlert(a, b);
}

void alertToStandardError(const char *text1, const char *text2) {
  char both[600];
  // Each text is cut at 255 characters, as the alert always has.
  snprintf(both, sizeof both, "%.255s%s%.255s", text1, (text1[0] && text2[0]) ? " " : "", text2);
  for (char *c = both; *c; c++)
    if (*c == '\n') *c = ' ';
  fprintf(stderr, "%s: %s\n", appName(), both);
  fflush(stderr);
}

}  // namespace appsvc
