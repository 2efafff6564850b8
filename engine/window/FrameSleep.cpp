// Sleeping to a margin before a frame's end, and learning the margin.
#include "FrameSleep.h"

#include <algorithm>
#include <functional>

#include "AppServices.h"

namespace pacing {

namespace {

// Until the first wakes are measured, leave a margin that covers the late
// wakes of a busy desktop.
const uint32_t kFirstMargin = 2000;
// Spun on top of what the wakes showed, which already holds the wake itself
// and the events handled after it: the clock reads, and wakes a little
// later than the worst but one.
const uint32_t kAllowance = 50;
// The margin follows the second-latest wake of the last 512 (some seven
// seconds at 75 frames a second): a single stray wake does not keep the
// margin up, and any lateness that comes back does. For wakes that come
// late at random that leaves about one frame in 250 late, well inside the
// hundredth that would move the period's 99th percentile.
const int kRank = 2;
// After this many frames in which only the margin kept the wait from
// sleeping, the worst wake remembered is forgotten and sleeping is tried
// again: otherwise one bad spell would make the wait spin for good.
const int kForgetAfter = 64;
// Wakes later than this say the machine stalled, not how sleeps wake.
const uint32_t kLongestOversleep = 50000;

}  // namespace

SleepClock engineClock() { return SleepClock{appsvc::microseconds, appsvc::sleepUntil}; }

FrameSleep::FrameSleep(SleepClock clock) : _clock(clock), _margin(kFirstMargin) {}

uint32_t FrameSleep::marginMicros() const { return _margin; }

void FrameSleep::learn(uint32_t oversleep) {
  _oversleeps[_next] = std::min(oversleep, kLongestOversleep);
  _next = (_next + 1) % kWindow;
  if (_count < kWindow) _count++;
  followWakes();
}

void FrameSleep::followWakes() {
  uint32_t sorted[kWindow];
  std::copy(_oversleeps, _oversleeps + _count, sorted);
  int rank = std::min(kRank, _count);
  std::nth_element(sorted, sorted + (rank - 1), sorted + _count, std::greater<uint32_t>());
  _margin = sorted[rank - 1] + kAllowance;
}

bool FrameSleep::sleepBefore(uint32_t lastFlip, uint32_t delay) {
  uint64_t now = _clock.now();
  uint64_t untilEnd = frameEndMicros(now, lastFlip, delay) - now;
  if (untilEnd == 0) return false;

  if (untilEnd < (uint64_t)_margin + kShortestSleep) {
    // Where the margin, not the scene, leaves no room, forget the worst
    // wake now and then, so the margin is measured afresh.
    if (untilEnd >= 2 * kShortestSleep + kAllowance && _count > 0 && ++_blocked >= kForgetAfter) {
      *std::max_element(_oversleeps, _oversleeps + _count) = 0;
      followWakes();
      _blocked = 0;
    }
    return false;
  }
  _blocked = 0;
  _target = now + untilEnd - _margin;
  _clock.sleepUntil(_target);
  _woke = true;
  return true;
}

void FrameSleep::readyToSpin() {
  if (!_woke) return;
  _woke = false;
  uint64_t ready = _clock.now();
  learn(ready > _target ? (uint32_t)std::min<uint64_t>(ready - _target, kLongestOversleep) : 0);
}

uint64_t frameEndMicros(uint64_t now, uint32_t lastFlip, uint32_t delay) {
  // The millisecond clock is the low 32 bits of the microseconds, divided.
  uint32_t low = (uint32_t)now;
  uint32_t elapsed = low / 1000u - lastFlip;
  if (elapsed >= delay) return now;
  uint64_t untilEnd = (uint64_t)(delay - elapsed) * 1000u - low % 1000u;
  // Where the low bits wrap, the millisecond clock starts again from 0 and
  // the frame counts as over: its end is never later than that.
  return now + std::min<uint64_t>(untilEnd, (1ull << 32) - low);
}

}  // namespace pacing
