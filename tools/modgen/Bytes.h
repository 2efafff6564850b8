#ifndef MODGEN_BYTES_H
#define MODGEN_BYTES_H

// A growing byte image with little- and big-endian writers and patching of
// offsets that are only known later.

#include <cstdint>
#include <string>
#include <vector>

namespace modgen {

struct Bytes {
  std::vector<uint8_t> b;

  size_t size() const { return b.size(); }
  void u8(uint32_t v) { b.push_back((uint8_t)v); }
  void le16(uint32_t v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void le32(uint32_t v) {
    le16(v & 0xFFFF);
    le16(v >> 16);
  }
  void be16(uint32_t v) {
    u8((v >> 8) & 0xFF);
    u8(v & 0xFF);
  }
  void zeros(size_t n) { b.insert(b.end(), n, 0); }
  // Exactly n bytes: the text cut or padded with zeros.
  void text(const std::string &s, size_t n) {
    for (size_t i = 0; i < n; i++) u8(i < s.size() ? (uint8_t)s[i] : 0);
  }
  void tag(const char *t) { text(t, std::string(t).size()); }
  // Pads with zeros up to a multiple of `unit`.
  void align(size_t unit) {
    while (b.size() % unit) u8(0);
  }
  void setLe16(size_t at, uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
  }
  void setLe32(size_t at, uint32_t v) {
    setLe16(at, v & 0xFFFF);
    setLe16(at + 2, v >> 16);
  }
};

} // namespace modgen

#endif
