#ifndef FRAMESLEEP_H
#define FRAMESLEEP_H

// The sleeping part of the frame limiter's wait (see FrameWait.h): a sleep
// on the monotonic clock to a margin before the frame's end, the margin
// learned from the wakes measured.
#include <cstdint>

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

}  // namespace pacing

#endif
