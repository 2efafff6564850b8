#ifndef SHORTTURNS_H
#define SHORTTURNS_H

#include <cstdint>

// While one of these lives, the calling thread asks the scheduler for short
// turns on the processor. A thread that wakes from a sleep with a short turn
// asked for takes the processor from a busy neighbour at once, instead of
// waiting for the neighbour's turn to end (milliseconds), and keeps it while
// it is owed time. The frame wait holds one from its sleep to the frame's
// end: its wake is what makes a frame late or not.
//
// The request only shortens turns; the thread's share of the processor and
// its niceness stay as they were, and the turn it had comes back when this
// ends. Kernels before 6.12 ignore it, and a thread with a policy other than
// the ordinary one is left alone.
class ShortTurns {
 public:
  ShortTurns();
  ~ShortTurns();
  ShortTurns(const ShortTurns &) = delete;
  ShortTurns &operator=(const ShortTurns &) = delete;

 private:
  bool _taken = false;
  uint64_t _usualTurnNs = 0;  // the request that comes back afterwards
};

#endif
