#include "FrameMark.h"

#include "AppServices.h"
#include "WindowSystem.h"

namespace framemark {

namespace {
uint64_t gLast = 0;
uint64_t gLength = 0;
}  // namespace

void framePresented() {
  // The real clock: a clock a test drives counts every read, and the frame
  // limiter's reads are exact.
  const uint64_t now = appsvc::realMicroseconds();
  gLength = gLast ? now - gLast : 0;
  gLast = now;
  ws::latchInputEdges();
}

uint64_t sinceLastPresent() { return gLast ? appsvc::realMicroseconds() - gLast : 0; }
uint64_t lastFrameLength() { return gLength; }

}  // namespace framemark
