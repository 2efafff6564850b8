// Choosing between the sleeping wait and the spin from the lateness of the
// frames each of them ended.
#include "WaitChoice.h"

#include <algorithm>
#include <functional>

namespace pacing {

void WaitChoice::Recent::add(uint32_t v) {
  if (count == kRecent && late[next] > kLate) lateOnes--;
  late[next] = v;
  if (v > kLate) lateOnes++;
  next = (next + 1) % kRecent;
  if (count < kRecent) count++;
}

uint32_t WaitChoice::Recent::p99() const {
  if (count == 0) return 0;
  uint32_t sorted[kRecent];
  std::copy(late, late + count, sorted);
  const int rank = count / 100 + 1;
  std::nth_element(sorted, sorted + (rank - 1), sorted + count, std::greater<uint32_t>());
  return sorted[rank - 1];
}

void WaitChoice::enter(Phase phase) {
  _phase = phase;
  _inPhase = 0;
  // A trial is judged on its own frames only.
  if (phase == TrialSpin) _spin.clear();
  if (phase == TrialSleep) _sleep.clear();
}

void WaitChoice::frameEnded(uint32_t lateMicros) {
  if (sleeps()) {
    _sleep.add(lateMicros);
  } else {
    _spin.add(lateMicros);
    _spun++;
  }
  if (_inPhase < kLongestPause) _inPhase++;  // only ever compared with pauses
  switch (_phase) {
    case Sleeping:
      if (_sleep.lateOnes >= kLateInRecent && _inPhase >= _sleepPause) enter(TrialSpin);
      break;
    case TrialSpin:
      if (_inPhase < kTrial) break;
      if (sleepHolds()) {
        _sleepPause = std::min(std::max(2 * _sleepPause, kFirstPause), kLongestPause);
        enter(Sleeping);
      } else {
        _spinPause = kFirstPause;
        enter(Spinning);
      }
      break;
    case Spinning:
      if (_inPhase >= _spinPause) enter(TrialSleep);
      break;
    case TrialSleep:
      if (_inPhase < kTrial) break;
      if (sleepHolds()) {
        _sleepPause = kFirstPause;
        enter(Sleeping);
      } else {
        _spinPause = std::min(2 * _spinPause, kLongestPause);
        enter(Spinning);
      }
      break;
  }
}

}  // namespace pacing
