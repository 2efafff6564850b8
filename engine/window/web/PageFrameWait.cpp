// The frame limiter's wait in a page. The game's loop never returns to the
// browser, so the wait is where the page gets control back: it sleeps to
// the frame's end through Emscripten's sleep (the program's stack put
// aside meanwhile), and the browser draws the canvas, plays the sound and
// delivers the input in between. Its timers are no finer than a
// millisecond, so the wait naps again until the millisecond clock shows
// the end; nothing is spun.
#include "../FrameWait.h"

#include <emscripten.h>

#include "../FrameSleep.h"
#include "../FrameWaitTesting.h"
#include "AppServices.h"
#include "KMiscTools.h"
#include "KWindowGL.h"
#include "../WindowSystem.h"

namespace pacing {

namespace {
// More than a frame's worth of events is left for the next frame, as on
// the desktop.
const int kEventsPerFrame = 256;
}  // namespace

void setSpinningWait(bool) {}
uint32_t learnedMarginMicros() { return 0; }
uint64_t framesSpunByChoice() { return 0; }

void waitForFrameEnd(KWindowGL *window, uint32_t lastFlip, uint32_t delay) {
  // A scripted clock has no time to sleep through; the page still gets its
  // turn once a frame.
  if (!appsvc::clockReplaced()) {
    const uint64_t end = frameEndMicros(appsvc::microseconds(), lastFlip, delay);
    appsvc::sleepUntil(end);
  }
  int handled = 0;
  do {
    window->processEvents();
  } while (++handled < kEventsPerFrame && ws::eventPending());
  while (KMiscTools::getMilliseconds() - lastFlip < delay) emscripten_sleep(appsvc::clockReplaced() ? 0 : 1);
  // The pass that reaches the end still handles one event, as the old
  // loop's did.
  window->processEvents();
}

}  // namespace pacing
