#ifndef WAITCHOICE_H
#define WAITCHOICE_H

// Which wait the next frame uses: the sleeping one, or the old loop's spin.
//
// A sleep is only as good as its wake. On a machine whose processors are
// busy with other programs, a woken thread may wait for a turn and end its
// frame late, while a spinning thread, which never gives up its turn, may
// fare better. Which one does is measured, not guessed: each frame reports
// how late it ended, and when the sleeping frames come late far more often
// than the margin allows for, the next frames spin for a trial. The wait
// whose frames' 99th percentile of lateness is the lesser is kept; a spin
// only while it measures better, and sleeping is tried again after a while.
// A machine that stays quiet never pays for a trial.
#include <cstdint>

namespace pacing {

class WaitChoice {
 public:
  // A frame that ends this far past its end (microseconds) counts late.
  static constexpr uint32_t kLate = 250;
  // The latest sleeping frames looked at, and how many of them may come
  // late before a spin is tried: one in 43, where the margin allows for
  // one in 250 (at that rate 512 frames hold 12 late ones about once in
  // 600,000), so only a real change in how the machine wakes starts one.
  static constexpr int kRecent = 512;
  static constexpr int kLateInRecent = 12;
  // Frames a trial of the other wait lasts.
  static constexpr int kTrial = 128;
  // The spin must be better by more than this (microseconds) to be kept.
  static constexpr uint32_t kTolerance = 50;
  // Frames between trials, doubled each time a trial confirms the wait in
  // use, up to the longest.
  static constexpr int kFirstPause = 512;
  static constexpr int kLongestPause = 16384;

  // The wait the next frame uses.
  bool sleeps() const { return _phase == Sleeping || _phase == TrialSleep; }
  // The frame just waited for, with the wait sleeps() named, ended
  // `lateMicros` after its end.
  void frameEnded(uint32_t lateMicros);
  // Frames spun so far on this choice's word (trials included).
  uint64_t framesSpun() const { return _spun; }

 private:
  enum Phase { Sleeping, TrialSpin, Spinning, TrialSleep };
  // The lateness of one wait's latest frames.
  struct Recent {
    uint32_t late[kRecent];
    int count = 0, next = 0;
    int lateOnes = 0;  // how many of them count late
    void add(uint32_t v);
    void clear() { count = next = lateOnes = 0; }
    // The 99th percentile, read as the ceiling of a hundredth from the top.
    uint32_t p99() const;
  };
  // The sleep's frames no later than the spin's: keep sleeping.
  bool sleepHolds() const { return _sleep.p99() <= _spin.p99() + kTolerance; }
  void enter(Phase phase);

  Phase _phase = Sleeping;
  Recent _sleep, _spin;
  int _inPhase = 0;  // frames in this phase so far
  int _sleepPause = 0;  // frames to sleep before the next spin trial
  int _spinPause = kFirstPause;
  uint64_t _spun = 0;
};

}  // namespace pacing

#endif
