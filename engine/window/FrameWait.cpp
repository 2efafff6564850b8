// The frame limiter's wait: sleep where it is safe, spin where it must.
#include "FrameWait.h"

#include <algorithm>

#include "AppServices.h"
#include "FrameSleep.h"
#include "FrameWaitTesting.h"
#include "KMiscTools.h"
#include "KWindowGL.h"
#include "WaitChoice.h"
#include "WindowSystem.h"

namespace pacing {

namespace {

// More than a frame's worth of events is left for the next frame, so a
// callback that keeps posting cannot hold the frame.
const int kEventsPerFrame = 256;

bool gSpinning = false;

// The flips' own: what they learn holds for the whole program.
FrameSleep &flipSleep() {
  static FrameSleep sleep;
  return sleep;
}
WaitChoice &flipChoice() {
  static WaitChoice choice;
  return choice;
}

// The old loop: every pass reads the clock, then handles one event.
void spinAsOfOld(KWindowGL *window, uint32_t lastFlip, uint32_t delay) {
  uint32_t elapsed;
  do {
    elapsed = KMiscTools::getMilliseconds() - lastFlip;
    window->processEvents();
  } while (elapsed < delay);
}

// Handles what came in while the frame waited (handling one pumps the
// queue), then spins on the clock alone to the frame's end.
void pumpThenSpin(KWindowGL *window, uint32_t lastFlip, uint32_t delay, FrameSleep *slept) {
  int handled = 0;
  do {
    window->processEvents();
  } while (++handled < kEventsPerFrame && ws::eventPending());
  if (slept) slept->readyToSpin();
  while (KMiscTools::getMilliseconds() - lastFlip < delay) {
  }
}

}  // namespace

void setSpinningWait(bool spinning) { gSpinning = spinning; }

uint32_t learnedMarginMicros() { return flipSleep().marginMicros(); }
uint64_t framesSpunByChoice() { return flipChoice().framesSpun(); }

void waitForFrameEnd(KWindowGL *window, uint32_t lastFlip, uint32_t delay) {
  if (gSpinning) {
    spinAsOfOld(window, lastFlip, delay);
    return;
  }
  // A scripted clock has no time to sleep through: then the wait reads the
  // clock exactly as the old loop did.
  if (appsvc::clockReplaced()) {
    pumpThenSpin(window, lastFlip, delay, nullptr);
    window->processEvents();
    return;
  }
  WaitChoice &choice = flipChoice();
  uint64_t end = frameEndMicros(appsvc::microseconds(), lastFlip, delay);
  if (choice.sleeps()) flipSleep().sleepBefore(lastFlip, delay);
  pumpThenSpin(window, lastFlip, delay, &flipSleep());
  uint64_t ended = appsvc::microseconds();
  choice.frameEnded((uint32_t)std::min<uint64_t>(ended > end ? ended - end : 0, UINT32_MAX));
  // The pass that reaches the end still handles one event, as the old
  // loop's did.
  window->processEvents();
}

}  // namespace pacing
