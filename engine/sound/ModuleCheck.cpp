// FastTracker 2 layout, as far as sizes go: a header whose size is given at
// byte 60 (counted from there), then the patterns (each a header of given
// length and a block of packed notes of given size), then the instruments
// (each a header of given size, followed by its samples' headers and then
// their data, the sample lengths in bytes at the start of each header).
#include "ModuleCheck.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "SoundFiles.h"

namespace snd {

namespace {

uint32_t le(const uint8_t *b, uint64_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | b[at + i];
  return v;
}

bool xmSizesFit(const uint8_t *b, uint64_t size) {
  if (size < 80) return false;
  uint64_t patterns = le(b, 70, 2), instruments = le(b, 72, 2);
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

bool moduleSizesFit(const char *path) {
  uint32_t size = 0;
  uint8_t *bytes = readWholeFile(path, &size);
  if (!bytes) return true;  // the loaders report it
  static const char kXm[] = "Extended Module: ";
  bool fits = size < sizeof kXm - 1 || memcmp(bytes, kXm, sizeof kXm - 1) != 0 || xmSizesFit(bytes, size);
  free(bytes);
  return fits;
}

} // namespace snd
