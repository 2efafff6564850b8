// Choosing between the sleeping wait and the spin from how often sleeping
// frames come late.
#include "WaitChoice.h"

#include <algorithm>

namespace pacing {

void WaitChoice::enter(Phase phase) {
  _phase = phase;
  _inPhase = _lateInPhase = 0;
  // Sleeping again starts a fresh count: what came late before the spin
  // says nothing of the machine now.
  if (phase == Sleeping) {
    std::fill(_late, _late + kRecent, false);
    _lateOnes = 0;
  }
}

void WaitChoice::frameEnded(uint32_t lateMicros) {
  const bool late = lateMicros > kLate;
  _inPhase++;
  if (_phase == Spinning) {
    _spun++;
    if (_inPhase >= _pause) enter(TrialSleep);
    return;
  }
  _lateOnes += (int)late - (int)_late[_next];
  _late[_next] = late;
  _next = (_next + 1) % kRecent;
  _lateInPhase += late;
  if (_phase == TrialSleep) {
    if (_lateInPhase >= kLateInTrial) {
      _pause = std::min(2 * _pause, kLongestPause);
      enter(Spinning);
    } else if (_inPhase >= kTrial) {
      _pause = kFirstPause;
      enter(Sleeping);
    }
  } else if (_lateOnes >= kLateInRecent) {
    enter(Spinning);
  }
}

}  // namespace pacing
