#ifndef QUARVEL_BENCH_LOCK_WATCH_H
#define QUARVEL_BENCH_LOCK_WATCH_H

// The longest wait for the sound output's lock while something else runs:
// a thread of its own asks for the lock over and over, as the mixer does
// for every device buffer, from construction until longestWaitMs().

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "sound/SoundOutput.h"

class LockWatch {
 public:
  // `pause` between two asks; none asks again at once, so that a hold of a
  // few microseconds is seen too.
  explicit LockWatch(std::chrono::microseconds pause = std::chrono::microseconds(0))
      : _thread([this, pause] {
          while (_watching) {
            auto asked = std::chrono::steady_clock::now();
            {
              snd::OutputLock lock;
              std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - asked;
              _longest = std::max(_longest, waited.count());
            }
            if (pause.count() > 0)
              std::this_thread::sleep_for(pause);
            else
              std::this_thread::yield();
          }
        }) {}
  ~LockWatch() { longestWaitMs(); }

  // Stops the watch; the longest wait seen, in milliseconds.
  double longestWaitMs() {
    _watching = false;
    if (_thread.joinable()) _thread.join();
    return _longest;
  }

 private:
  std::atomic<bool> _watching{true};
  double _longest = 0;
  std::thread _thread;
};

#endif
