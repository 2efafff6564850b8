#ifndef MEMORYSOURCE_H
#define MEMORYSOURCE_H

// The arithmetic of a stream's memory source: reading and seeking in a file
// image held in memory, with the image's size and read position kept in 32
// bits. The decoder calls it through KAudio's memRead / memSeek / memTell;
// tests call it directly.

#include <cstdint>
#include <cstring>

namespace snd {

// Copies up to size x count bytes from data at pos and moves pos on. Gives
// the bytes copied: 0 at or past the end, what is left when more is asked,
// -1 when size x count does not fit a signed 32-bit count.
inline long memoryRead(const uint8_t *data, uint32_t dataSize, uint32_t &pos, void *dst, size_t size,
                       size_t count) {
  if (pos >= dataSize) return 0;
  size_t asked;
  if (__builtin_mul_overflow(size, count, &asked) || asked > INT32_MAX) return -1;
  uint32_t bytes = (uint32_t)asked;
  // In 64 bits, so that a position near the top cannot wrap past the end.
  if ((uint64_t)pos + bytes >= dataSize) bytes = dataSize - pos;
  if (bytes) memcpy(dst, data + pos, bytes);
  pos += bytes;
  return (long)bytes;
}

// Moves pos: whence 0 from the start, 1 from pos, 2 from the end; any other
// whence leaves it. Only the low 32 bits of offset count, and a position at
// or past the end, compared without sign (so one before the start too),
// is held at the end. Always 0.
inline int memorySeek(uint32_t dataSize, uint32_t &pos, int64_t offset, int whence) {
  uint32_t low = (uint32_t)(uint64_t)offset;
  uint32_t to;
  switch (whence) {
  case 0:
    to = low;
    break;
  case 1:
    to = pos + low;
    break;
  case 2:
    to = dataSize + low;
    break;
  default:
    return 0;
  }
  pos = to >= dataSize ? dataSize : to;
  return 0;
}

} // namespace snd

#endif
