#ifndef WAITCHOICE_H
#define WAITCHOICE_H

// Which wait the next frame uses: the sleeping one, or the old loop's spin.
//
// A sleep is only as good as its wake. The margin is learned so that a
// sleeping frame ends late about once in 250 or less, too seldom to move the
// period's 99th percentile. When sleeping frames come late far more often
// than that, the machine's processors are busy with other programs and a
// woken thread waits for its turn: sleeping would then make the period's
// 99th percentile worse than the spin's, so the wait spins, as the old loop
// did, and only that can be said to keep the old loop's timing on a busy
// machine. Sleeping is tried again after a pause; a trial ends at its second
// late frame, and each failed trial doubles the pause. Measured beside two
// busy processes, a trial of the spin against the sleep told them apart no
// better than chance, so the spin is not put to trial: it is the old loop's
// own timing, which the wait must not fall behind.
#include <cstdint>

namespace pacing {

class WaitChoice {
 public:
  // A frame that ends this far past its end (microseconds) counts late.
  static constexpr uint32_t kLate = 250;
  // The latest sleeping frames looked at, and how many of them may come
  // late before the wait spins: at one late frame in 500, as a quiet
  // machine shows, four in 128 come about once in an hour of play.
  static constexpr int kRecent = 128;
  static constexpr int kLateInRecent = 4;
  // Frames a trial of sleeping lasts, and the late frames that end it.
  static constexpr int kTrial = 128;
  static constexpr int kLateInTrial = 2;
  // Frames spun before the next trial, doubled after each trial that
  // fails, up to the longest (some three and a half minutes at 75 frames a
  // second).
  static constexpr int kFirstPause = 512;
  static constexpr int kLongestPause = 16384;

  // The wait the next frame uses.
  bool sleeps() const { return _phase != Spinning; }
  // The frame just waited for, with the wait sleeps() named, ended
  // `lateMicros` after its end.
  void frameEnded(uint32_t lateMicros);
  // Frames spun so far on this choice's word.
  uint64_t framesSpun() const { return _spun; }

 private:
  enum Phase { Sleeping, Spinning, TrialSleep };
  void enter(Phase phase);

  Phase _phase = Sleeping;
  bool _late[kRecent] = {};  // the latest sleeping frames, a ring
  int _next = 0;
  int _lateOnes = 0;  // how many of them came late
  int _inPhase = 0;  // frames in this phase so far
  int _lateInPhase = 0;
  int _pause = kFirstPause;  // frames to spin before the next trial
  uint64_t _spun = 0;
};

}  // namespace pacing

#endif
