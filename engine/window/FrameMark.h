#ifndef FRAMEMARK_H
#define FRAMEMARK_H

#include <cstdint>

// What the engine notes each time a frame leaves for the display: when it
// left (for the frame-time helpers) and which keys and buttons went down or
// up since the one before (for the input's edges). One call at the present
// point keeps both in step with what the player saw. Times are of the
// monotonic clock that KMiscTools::getMicroseconds reads.
namespace framemark {

// Called right after each present.
void framePresented();
// Time from the last present to now, 0 before the first.
uint64_t sinceLastPresent();
// Time between the last two presents, 0 before the second.
uint64_t lastFrameLength();

}  // namespace framemark

#endif
