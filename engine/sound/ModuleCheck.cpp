// Module layouts, as far as the checks below go. FastTracker 2: a header whose size is given at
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

// Sample data that a header declares beyond the end of the file, by more
// than a damaged last sample would: a reader that sets the declared length
// aside before it reads takes gigabytes for a few bytes of file (an Impulse
// Tracker sample declaring 4 GB took 74 s and 4 GB in the player this
// engine used before). Packed Impulse Tracker samples are at most 16 times
// their bytes. Samples may all point at the same bytes, so the file is also
// held to the total it declares: a 59 KB file of packed samples whose
// blocks unpack 32 KB from 2 bytes each made that player take 349 MB.
const uint64_t kSlack = 1 << 20;
const uint64_t kPackedRatio = 16;

bool sampleFits(uint64_t size, uint64_t at, uint64_t bytes, bool packed) {
  uint64_t room = at < size ? size - at : 0;
  return bytes <= (packed ? kPackedRatio * room : room) + kSlack;
}

// The sample data a file declares in all, as bytes of the file it needs
// (packed data counted at its smallest): no more than the file and a
// damaged last sample.
struct DeclaredTotal {
  uint64_t bytes = 0;
  void add(uint64_t sampleBytes, bool packed) { bytes += packed ? sampleBytes / kPackedRatio : sampleBytes; }
  bool fits(uint64_t size) const { return bytes <= size + kSlack; }
};

// Impulse Tracker: sample headers ("IMPS") at offsets listed after the
// orders and instrument offsets; flags at 0x12 (1 data, 2 16-bit, 4 stereo,
// 8 packed), length in samples at 0x30, data offset at 0x48.
bool itSizesFit(const uint8_t *b, uint64_t size) {
  if (size < 0xC0) return true;
  uint64_t orders = le(b, 0x20, 2), instruments = le(b, 0x22, 2), samples = le(b, 0x24, 2);
  uint64_t table = 0xC0 + orders + 4 * instruments;
  DeclaredTotal total;
  for (uint64_t s = 0; s < samples && table + 4 * s + 4 <= size; s++) {
    uint64_t at = le(b, table + 4 * s, 4);
    if (at + 0x50 > size) continue;
    uint32_t flags = b[at + 0x12];
    if (!(flags & 1)) continue;
    uint64_t bytes = (uint64_t)le(b, at + 0x30, 4) * (flags & 2 ? 2 : 1) * (flags & 4 ? 2 : 1);
    if (!sampleFits(size, le(b, at + 0x48, 4), bytes, flags & 8)) return false;
    total.add(bytes, flags & 8);
  }
  return total.fits(size);
}

// Scream Tracker 3: instrument headers at paragraph offsets after the
// orders; type 1 is a sample, its data at the paragraph given at 0x0D
// (high byte) and 0x0E, its length in samples at 0x10, flags at 0x1F
// (2 stereo, 4 16-bit).
bool s3mSizesFit(const uint8_t *b, uint64_t size) {
  if (size < 0x60) return true;
  uint64_t orders = le(b, 0x20, 2), instruments = le(b, 0x22, 2);
  uint64_t table = 0x60 + orders;
  DeclaredTotal total;
  for (uint64_t i = 0; i < instruments && table + 2 * i + 2 <= size; i++) {
    uint64_t at = (uint64_t)le(b, table + 2 * i, 2) * 16;
    if (at + 0x50 > size || b[at] != 1) continue;
    uint32_t flags = b[at + 0x1F];
    uint64_t data = ((uint64_t)b[at + 0x0D] << 16 | le(b, at + 0x0E, 2)) * 16;
    uint64_t bytes = (uint64_t)le(b, at + 0x10, 4) * (flags & 4 ? 2 : 1) * (flags & 2 ? 2 : 1);
    if (!sampleFits(size, data, bytes, false)) return false;
    total.add(bytes, false);
  }
  return total.fits(size);
}

} // namespace

// A file may carry the marks of more than one format (a Scream Tracker 3
// module whose song name begins with "IMPM"); whichever reader takes it,
// its sizes have been looked at.
bool moduleHeadersFit(const uint8_t *bytes, size_t size) {
  static const char kXm[] = "Extended Module: ";
  if (size >= sizeof kXm - 1 && memcmp(bytes, kXm, sizeof kXm - 1) == 0 && !xmSizesFit(bytes, size)) return false;
  if (size >= 4 && memcmp(bytes, "IMPM", 4) == 0 && !itSizesFit(bytes, size)) return false;
  if (size >= 0x30 && memcmp(bytes + 0x2C, "SCRM", 4) == 0 && !s3mSizesFit(bytes, size)) return false;
  return true;
}

} // namespace snd
