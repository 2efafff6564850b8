// rand and srand as the Linux build has them (the GNU C library's additive
// feedback generator, of degree 31 and separation 3), in place of
// Emscripten's own: the game draws its brick style, background, ball colour
// and every new line of bricks from rand, so one seed must give the same
// game in a page as on the desktop, frame for frame.
#include <cstdint>
#include <cstdlib>

namespace {
const int kDegree = 31, kSeparation = 3;
int32_t gState[kDegree];
int gFront = kSeparation, gRear = 0;
bool gSeeded = false;

int32_t next() {
  const uint32_t value = (uint32_t)gState[gFront] + (uint32_t)gState[gRear];
  gState[gFront] = (int32_t)value;
  gFront = (gFront + 1) % kDegree;
  gRear = (gRear + 1) % kDegree;
  return (int32_t)(value >> 1);
}

void seed(unsigned int s) {
  if (s == 0) s = 1;
  int32_t word = (int32_t)s;
  gState[0] = word;
  for (int i = 1; i < kDegree; i++) {
    // (16807 * word) % 2147483647 without overflowing 31 bits.
    const int32_t hi = word / 127773, lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    gState[i] = word;
  }
  gFront = kSeparation;
  gRear = 0;
  for (int i = 0; i < kDegree * 10; i++) next();
  gSeeded = true;
}
}  // namespace

extern "C" void srand(unsigned int s) { seed(s); }

extern "C" int rand(void) {
  if (!gSeeded) seed(1);  // as though srand(1) had been called
  return next();
}
