// The Ogg checksum is the CRC-32 of polynomial 0x04C11DB7, most significant
// bit first, from 0, not inverted: the remainder of the bytes, as a
// polynomial, times x^32, modulo the polynomial. It is linear, so that
//   crc(A B) = crc(A) x^(8 |B|) + crc(B),
// and the checksum of bytes [i, j) is running(j) + running(i) x^(8 (j - i)).
// A page's checksum is taken with its own checksum field (4 bytes at 22) as
// zeros: the field's own share, crc(field) x^(8 (length - 26)), comes off.
// Together: running(j) + (running(i) x^(8 26) + crc(field)) x^(8 (length - 26)).
#include "OggPageFinder.h"

#include <algorithm>
#include <cstring>

namespace snd {

namespace {

const uint32_t kPoly = 0x04C11DB7;
// The longest page: a header of 255 segments, each of 255 bytes.
const size_t kMaxPage = 27 + 255 + 255 * 255;

uint32_t timesX(uint32_t v) { return (v << 1) ^ (v & 0x80000000u ? kPoly : 0); }

struct Tables {
  uint32_t step[256];        // one byte of the running checksum
  uint32_t xPow[kMaxPage + 1];  // x^(8 n) modulo the polynomial
  uint32_t byHeader[4][256];    // byte k of a value, times x^(8 26): the header's length before the field's end
  Tables() {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; k++) r = timesX(r);
      step[i] = r;
    }
    xPow[0] = 1;
    for (size_t n = 1; n <= kMaxPage; n++) {
      uint32_t v = xPow[n - 1];
      for (int k = 0; k < 8; k++) v = timesX(v);
      xPow[n] = v;
    }
    for (int k = 0; k < 4; k++)
      for (uint32_t i = 0; i < 256; i++) {
        uint32_t v = i << (8 * k);
        for (int bit = 0; bit < 8 * 26; bit++) v = timesX(v);
        byHeader[k][i] = v;
      }
  }
};

const Tables &tables() {
  static const Tables t;
  return t;
}

uint32_t crcOf(const uint8_t *bytes, size_t size, uint32_t crc = 0);

// a times b modulo the polynomial: the product without carries, four bits
// of a at a time, then its upper half brought down through the checksum's
// own table (the checksum of a 32-bit value v is v x^32 modulo the
// polynomial). Bit by bit it took 2 us a false page start.
uint32_t times(uint32_t a, uint32_t b) {
  uint64_t multiples[16];
  multiples[0] = 0;
  for (int i = 1; i < 16; i++) multiples[i] = i & 1 ? multiples[i - 1] ^ b : multiples[i / 2] << 1;
  uint64_t product = 0;
  for (int shift = 28; shift >= 0; shift -= 4) product ^= multiples[(a >> shift) & 15] << shift;
  const uint8_t upper[4] = {(uint8_t)(product >> 56), (uint8_t)(product >> 48), (uint8_t)(product >> 40),
                            (uint8_t)(product >> 32)};
  return crcOf(upper, 4) ^ (uint32_t)product;
}

uint32_t crcOf(const uint8_t *bytes, size_t size, uint32_t crc) {
  const Tables &t = tables();
  for (size_t i = 0; i < size; i++) crc = (crc << 8) ^ t.step[((crc >> 24) ^ bytes[i]) & 0xFF];
  return crc;
}

} // namespace

bool OggPageFinder::feed(const uint8_t *bytes, size_t size, const PageTaker &take) {
  _bytes.insert(_bytes.end(), bytes, bytes + size);
  return scan(take);
}

bool OggPageFinder::finish(const PageTaker &take) {
  _atEnd = true;
  return scan(take);
}

// Only where a page may lie: stretches without a page start (the zeros of
// a cut download) are passed over at the speed of memchr.
void OggPageFinder::runTo(size_t end) {
  const Tables &t = tables();
  if (_running.empty()) {
    _running.push_back(0);
    _sums.push_back(0);
  }
  for (size_t k = _running.size() - 1; k < end; k++) {
    uint32_t crc = _running[k];
    _running.push_back((crc << 8) ^ t.step[((crc >> 24) ^ _bytes[k]) & 0xFF]);
    _sums.push_back(_sums[k] + _bytes[k]);
  }
}

bool OggPageFinder::scan(const PageTaker &take) {
  const Tables &t = tables();
  const size_t size = _bytes.size();
  bool going = true;
  while (going) {
    // The next place that starts like a page.
    size_t p = _cursor;
    while (p + 4 <= size && memcmp(&_bytes[p], "OggS", 4) != 0) {
      const void *o = memchr(&_bytes[p + 1], 'O', size - p - 1);
      p = o ? (size_t)((const uint8_t *)o - _bytes.data()) : size;
    }
    if (p + 4 > size) {
      _cursor = size >= 3 ? size - 3 : 0;
      break;
    }
    // A page of another version is one the Ogg library refuses anyway.
    if (p + 4 < size && _bytes[p + 4] != 0) {
      _cursor = p + 1;
      continue;
    }
    size_t headerLength = 27, length = 0;
    bool whole = p + 27 <= size;
    if (whole) {
      headerLength += _bytes[p + 26];
      whole = p + headerLength <= size;
    }
    if (whole) {
      runTo(p + headerLength);
      length = headerLength + (_sums[p + headerLength] - _sums[p + 27]);
      whole = p + length <= size;
    }
    if (!whole) {
      _cursor = _atEnd ? p + 1 : p;
      if (_atEnd) continue;
      break;
    }
    runTo(p + length);
    // running(p) x^(8 26) + crc(field), times x^(8 (length - 26)): one
    // general product a place, the other from the tables.
    uint32_t r = _running[p];
    uint32_t shifted = t.byHeader[0][r & 0xFF] ^ t.byHeader[1][(r >> 8) & 0xFF] ^ t.byHeader[2][(r >> 16) & 0xFF] ^
                       t.byHeader[3][r >> 24];
    uint32_t sum = _running[p + length] ^ times(shifted ^ crcOf(&_bytes[p + 22], 4), t.xPow[length - 26]);
    uint32_t stored = (uint32_t)_bytes[p + 22] | (uint32_t)_bytes[p + 23] << 8 | (uint32_t)_bytes[p + 24] << 16 |
                      (uint32_t)_bytes[p + 25] << 24;
    if (sum != stored) {
      _cursor = p + 1;
      continue;
    }
    ogg_page page;
    page.header = &_bytes[p];
    page.header_len = (long)headerLength;
    page.body = &_bytes[p + headerLength];
    page.body_len = (long)(length - headerLength);
    _cursor = p + length;
    going = take(page);
  }
  // What lies before the cursor is done with. The running values stay with
  // their bytes: a stretch's checksum and sum come from differences, which
  // hold whatever byte the running starts from.
  if (_cursor > 0) {
    _bytes.erase(_bytes.begin(), _bytes.begin() + (long)_cursor);
    size_t run = std::min(_cursor, _running.size());
    _running.erase(_running.begin(), _running.begin() + (long)run);
    _sums.erase(_sums.begin(), _sums.begin() + (long)run);
    _cursor = 0;
  }
  return going;
}

} // namespace snd
