// The instruments: waveforms computed with integer arithmetic only, so that
// every build writes the same bytes.

#include "Song.h"

namespace modgen {

namespace {

// One period is 32 samples: at kBaseRate the base note sounds at about
// 261 Hz, middle C.
const int kPeriod = 32;

int8_t clamp8(int v) { return (int8_t)(v < -127 ? -127 : v > 127 ? 127 : v); }

// A sine over one period as a quarter table, in -100..100.
int sine(int phase) {
  static const int quarter[9] = {0, 20, 38, 56, 71, 83, 92, 98, 100};
  phase &= kPeriod - 1;
  int q = phase / 8, i = phase % 8;
  switch (q) {
  case 0: return quarter[i];
  case 1: return quarter[8 - i];
  case 2: return -quarter[i];
  default: return -quarter[8 - i];
  }
}

Sample pulseLead() {
  Sample s;
  s.name = "pulse lead";
  // Two periods of a quarter-width pulse, its edges softened by one step.
  for (int k = 0; k < 2 * kPeriod; k++) {
    int p = k % kPeriod;
    int v = p < 8 ? 48 : -16;
    if (p == 0 || p == 8) v = 16;
    s.data.push_back(clamp8(v));
  }
  s.loopStart = 0;
  s.loopLength = (uint32_t)s.data.size();
  s.volume = 44;
  return s;
}

Sample triangleBass() {
  Sample s;
  s.name = "triangle bass";
  for (int k = 0; k < kPeriod; k++) {
    int v = k < kPeriod / 2 ? -96 + 12 * k : 96 - 12 * (k - kPeriod / 2);
    s.data.push_back(clamp8(v));
  }
  s.loopLength = (uint32_t)s.data.size();
  s.volume = 56;
  return s;
}

Sample noiseDrum() {
  Sample s;
  s.name = "noise drum";
  uint32_t seed = 0x2545F491u;
  const int length = 1800;
  for (int k = 0; k < length; k++) {
    seed = seed * 1664525u + 1013904223u;
    int noise = (int)((seed >> 24) & 0xFF) - 128;
    int thump = sine(k / 2);
    int envelope = 256 * (length - k) / length; // 256 .. 0
    envelope = envelope * envelope / 256;
    s.data.push_back(clamp8((noise * 3 / 4 + thump / 2) * envelope / 256));
  }
  s.volume = 48;
  return s;
}

Sample bell() {
  Sample s;
  s.name = "bell";
  const int length = 3000;
  for (int k = 0; k < length; k++) {
    int envelope = 256 * (length - k) / length;
    envelope = envelope * envelope / 256;
    int v = sine(k) * 3 / 4 + sine(k * 4) / 4 + sine(k * 3) / 8;
    s.data.push_back(clamp8(v * envelope / 256));
  }
  s.volume = 40;
  return s;
}

} // namespace

std::vector<Sample> instruments() { return {pulseLead(), triangleBass(), noiseDrum(), bell()}; }

} // namespace modgen
