#ifndef FRAMEWAIT_H
#define FRAMEWAIT_H

// The frame limiter's wait.
//
// The limiter decides as it always has: a frame ends when the millisecond
// clock (KMiscTools::getMilliseconds) has moved the frame delay past the
// last flip, and a frame that is already late does not wait. The old loop
// read the clock and pumped the event queue until then and never slept, so
// that no frame would be late, and it burnt a whole core doing it.
//
// This wait keeps that end by other means, which departs from "never
// sleeps": it sleeps on the monotonic clock, to an absolute deadline, until
// a margin before the frame's end, and spins on the clock for the rest. The
// margin is learned from the wakes actually measured (how long after its
// aim the wait was awake and done with its events: a high percentile of the
// recent ones plus an allowance), so on a quiet machine only a sliver of the
// frame is spun and on a noisy one the margin grows, up to the whole frame.
// Where sleeping still makes frames later than spinning would, measured in
// the same run (WaitChoice), the wait spins on the clock through the whole
// frame, as the old loop did, until sleeping measures no worse again.
#include <cstdint>

class KWindowGL;

namespace pacing {

// Microseconds on the clock the millisecond clock is made from, and a sleep
// to an absolute time on it.
struct SleepClock {
  uint64_t (*now)();
  void (*sleepUntil)(uint64_t micros);
};
// The engine's own clock (AppServices).
SleepClock engineClock();

// Sleeps through the part of a frame that is safe to sleep through, and
// learns from each wake how much to leave.
class FrameSleep {
 public:
  explicit FrameSleep(SleepClock clock = engineClock());
  // Sleeps until the margin before the frame's end, the moment at which
  // the millisecond clock minus `lastFlip` reaches `delay`, when there is
  // room for it. Answers whether it slept.
  bool sleepBefore(uint32_t lastFlip, uint32_t delay);
  // Called when the wait, awake and done with its events, starts to spin:
  // how long after the sleep's target that came is what the margin learns.
  void readyToSpin();
  // What is left to spin before the end of a frame, in microseconds.
  uint32_t marginMicros() const;

  // Below this a sleep is not worth its wake.
  static const uint32_t kShortestSleep = 300;

 private:
  void learn(uint32_t oversleep);
  void followWakes();

  static const int kWindow = 512;
  SleepClock _clock;
  uint32_t _oversleeps[kWindow];  // recent wakes past their target, a ring
  int _count = 0;
  int _next = 0;
  int _blocked = 0;  // frames in a row the margin alone kept from sleeping
  bool _woke = false;  // slept, and not yet ready to spin
  uint64_t _target = 0;  // where the last sleep aimed
  uint32_t _margin;
};

// The moment, on the microsecond clock read `now`, at which the millisecond
// clock minus `lastFlip` reaches `delay`; `now` when it already has.
uint64_t frameEndMicros(uint64_t now, uint32_t lastFlip, uint32_t delay);

// The wait of a flip whose frame is not late: sleep where it is safe (and,
// where sleeping measures worse, not at all), handle the events that came
// meanwhile (the queue is pumped at the pace of frames, not on every pass),
// spin on the clock to the frame's end, and handle one more event in the
// pass that reaches it, as the old loop did.
void waitForFrameEnd(KWindowGL *window, uint32_t lastFlip, uint32_t delay);

}  // namespace pacing

#endif
