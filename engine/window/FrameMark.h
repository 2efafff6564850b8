#ifndef FRAMEMARK_H
#define FRAMEMARK_H

#include <cstdint>

// What the engine notes each time a frame leaves for the display: when it
// left (for the frame-time helpers) and which keys and buttons went down or
// up since the one before (for the input's edges). One call at the present
// point keeps both in step with what the player saw.
namespace framemark {

// Called right after each present.
void framePresented();
// Clock time of the last present, 0 before the first.
uint64_t lastPresent();
// Time between the last two presents, 0 before the second.
uint64_t lastFrameLength();

}  // namespace framemark

#endif
