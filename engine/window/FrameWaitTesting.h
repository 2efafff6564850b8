#ifndef FRAMEWAITTESTING_H
#define FRAMEWAITTESTING_H

// What benchmarks may reach inside the frame limiter's wait. Engine code
// never includes this header.
#include <cstdint>

namespace pacing {

// True: flips wait as the old limiter did, spinning on the clock and
// pumping an event on every pass, so the two waits can be measured side by
// side in one run.
void setSpinningWait(bool spinning);
// The margin the flips' sleeping wait has learnt so far, in microseconds.
uint32_t learnedMarginMicros();
// Frames the flips' wait chose to spin, having measured its sleeps late.
uint64_t framesSpunByChoice();

}  // namespace pacing

#endif
