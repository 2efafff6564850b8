#include "FrameMark.h"

#include "AppServices.h"
#include "WindowSystem.h"

namespace framemark {

namespace {
uint64_t gLast = 0;
uint64_t gLength = 0;
}  // namespace

void framePresented() {
  const uint64_t now = appsvc::microseconds();
  gLength = gLast ? now - gLast : 0;
  gLast = now;
  ws::latchInputEdges();
}

uint64_t lastPresent() { return gLast; }
uint64_t lastFrameLength() { return gLength; }

}  // namespace framemark
