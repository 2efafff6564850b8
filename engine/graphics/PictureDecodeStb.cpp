// TGA (the game's own pictures) and BMP through stb_image. stb_image pads
// a short file with zeros instead of failing, so the pixel data each header
// promises is measured here first and a file that lacks it is refused.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#include <stb/stb_image.h>

#include "PictureDecode.h"
#include "PictureImport.h"

namespace picimport {

namespace {

uint32_t le16(const unsigned char *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
uint32_t le32(const unsigned char *p) { return le16(p) | le16(p + 2) << 16; }

// The TGA's pixel data, run-length packets included, is all there.
bool tgaComplete(const unsigned char *d, size_t n) {
  if (n < 18) return false;
  size_t pos = 18 + d[0];
  if (d[1]) {
    size_t entries = le16(d + 5);
    pos += entries * ((d[7] + 7) / 8);
  }
  size_t pixels = (size_t)le16(d + 12) * (size_t)le16(d + 14);
  size_t bytesPerPixel = (d[16] + 7) / 8;
  if (bytesPerPixel == 0) return false;
  int type = d[2];
  if (type == 1 || type == 2 || type == 3) return pos <= n && pixels * bytesPerPixel <= n - pos;
  if (type == 9 || type == 10 || type == 11) {
    size_t done = 0;
    while (done < pixels) {
      if (pos >= n) return false;
      unsigned char header = d[pos++];
      size_t count = (header & 0x7F) + 1u;
      size_t bytes = (header & 0x80) ? bytesPerPixel : count * bytesPerPixel;
      if (bytes > n - pos) return false;
      pos += bytes;
      done += count;
    }
    return true;
  }
  return false;
}

// The BMP's headers and every row of pixels up to the last are in the file.
// Only uncompressed rows are measured: stb_image reads no other kind.
bool bmpComplete(const unsigned char *d, size_t n) {
  if (n < 14 + 12) return false;
  uint64_t pixelsAt = le32(d + 10), infoSize = le32(d + 14);
  uint64_t width, height, bits;
  if (infoSize == 12) {
    width = le16(d + 18);
    height = le16(d + 20);
    bits = le16(d + 24);
  } else {
    if (infoSize < 40 || n < 14 + 40) return false;
    int32_t w = (int32_t)le32(d + 18), h = (int32_t)le32(d + 22);
    width = w < 0 ? 0 : (uint64_t)w;
    // A negative height stores the rows top first.
    height = h < 0 ? (uint64_t)(-(int64_t)h) : (uint64_t)h;
    bits = le16(d + 28);
  }
  if (pixelsAt < 14 + infoSize || n < 14 + infoSize) return false;
  uint64_t rowBytes = (width * bits + 31) / 32 * 4;
  return pixelsAt <= n && rowBytes * height <= n - pixelsAt;
}

int decodeWithStb(const unsigned char *data, size_t size, int maxEdge, bool complete, Decoded *out) {
  // stb_image takes an int length; no picture the engine can hold is bigger.
  if (size > 0x7FFFFFFF) return kTooLarge;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, (int)size, &w, &h, &channels) || w <= 0 || h <= 0) return kNotAPicture;
  if (w > maxEdge || h > maxEdge) return kTooLarge;
  if (!complete) return kNotAPicture;
  int dw = 0, dh = 0;
  unsigned char *rgba = stbi_load_from_memory(data, (int)size, &dw, &dh, &channels, 4);
  if (!rgba || dw != w || dh != h) {
    stbi_image_free(rgba);
    return kNotAPicture;
  }
  out->width = w;
  out->height = h;
  out->rgba = rgba;
  return kNoError;
}

}  // namespace

int decodeBmp(const unsigned char *data, size_t size, int maxEdge, Decoded *out) {
  if (!bmpComplete(data, size)) return kNotAPicture;
  return decodeWithStb(data, size, maxEdge, true, out);
}

int decodeTga(const unsigned char *data, size_t size, int maxEdge, Decoded *out) {
  return decodeWithStb(data, size, maxEdge, tgaComplete(data, size), out);
}

}  // namespace picimport
