#ifndef OGGPAGES_H
#define OGGPAGES_H

// Ogg pages carry a checksum that almost any change to a page breaks, and a
// page that fails it never reaches the decoder. Tests and fuzz targets that
// change pages on purpose make the checksums right again, so that the change
// reaches the Vorbis decoder rather than stopping at the page reader.
#include <cstdint>
#include <cstring>
#include <vector>

inline void repairOggChecksums(std::vector<uint8_t> &b) {
  static uint32_t table[256];
  if (!table[1])
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; k++) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
      table[i] = r;
    }
  size_t p = 0;
  while (p + 27 <= b.size() && memcmp(&b[p], "OggS", 4) == 0) {
    size_t segments = b[p + 26], length = 27 + segments;
    if (p + length > b.size()) return;
    for (size_t i = 0; i < segments; i++) length += b[p + 27 + i];
    if (p + length > b.size()) return;
    memset(&b[p + 22], 0, 4);
    uint32_t crc = 0;
    for (size_t i = 0; i < length; i++) crc = (crc << 8) ^ table[((crc >> 24) ^ b[p + i]) & 0xFF];
    for (int i = 0; i < 4; i++) b[p + 22 + i] = (uint8_t)(crc >> (8 * i));
    p += length;
  }
}

#endif
