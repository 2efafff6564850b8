// FastTracker 2 layout, as far as sizes go: a header whose size is given at
// byte 60 (counted from there), then the patterns (each a header of given
// length and a block of packed notes of given size), then the instruments
// (each a header of given size, followed by its samples' headers and then
// their data, the sample lengths in bytes at the start of each header).
#include "ModuleCheck.h"

#include <cstdint>
#include <cstring>

namespace snd {

namespace {

uint32_t le(const uint8_t *b, uint64_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | b[at + i];
  return v;
}

// FastTracker 2 makes at most 128 instruments of at most 16 samples each;
// the bounds here leave room for other trackers and keep the walk short
// when header sizes of 0 keep it in place.
const uint64_t kMaxInstruments = 256;
const uint64_t kMaxSamplesPerInstrument = 256;

bool xmSizesFit(const uint8_t *b, uint64_t size) {
  if (size < 80) return false;
  uint64_t patterns = le(b, 70, 2), instruments = le(b, 72, 2);
  if (instruments > kMaxInstruments) return false;
  uint64_t pos = 60 + (uint64_t)le(b, 60, 4);
  for (uint64_t p = 0; p < patterns; p++) {
    if (pos + 9 > size) return false;
    pos += (uint64_t)le(b, pos, 4) + le(b, pos + 7, 2);
  }
  for (uint64_t i = 0; i < instruments; i++) {
    if (pos + 29 > size) return false;
    uint64_t headerSize = le(b, pos, 4), samples = le(b, pos + 27, 2);
    uint64_t sampleHeaderSize = 40;
    if (samples > 0) {
      if (pos + 33 > size) return false;
      sampleHeaderSize = le(b, pos + 29, 4);
    }
    if (samples > kMaxSamplesPerInstrument) return false;
    pos += headerSize;
    uint64_t data = 0;
    for (uint64_t s = 0; s < samples; s++, pos += sampleHeaderSize) {
      if (pos + 4 > size) return false;
      data += le(b, pos, 4);
    }
    pos += data;
    if (pos > size) return false;
  }
  return true;
}

} // namespace

bool moduleSizesFit(const uint8_t *bytes, size_t size) {
  static const char kXm[] = "Extended Module: ";
  return size < sizeof kXm - 1 || memcmp(bytes, kXm, sizeof kXm - 1) != 0 || xmSizesFit(bytes, size);
}

} // namespace snd
