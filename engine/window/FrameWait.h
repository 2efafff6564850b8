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
// Where sleeping frames come late far more often than the margin allows
// for (the machine's processors busy with other programs), sleeping would
// make the period's 99th percentile worse than the spin's: the wait then
// spins through the whole frame, as the old loop did, and tries sleeping
// again now and then (WaitChoice).
#include <cstdint>

class KWindowGL;

namespace pacing {

// The wait of a flip whose frame is not late: sleep where it is safe (and,
// where sleeping measures worse, not at all), handle the events that came
// meanwhile (the queue is pumped at the pace of frames, not on every pass),
// spin on the clock to the frame's end, and handle one more event in the
// pass that reaches it, as the old loop did.
void waitForFrameEnd(KWindowGL *window, uint32_t lastFlip, uint32_t delay);

}  // namespace pacing

#endif
