#ifndef PICTUREDECODE_H
#define PICTUREDECODE_H

// The decoders behind the picture importer, one per file family. Private to
// engine/graphics. Each takes the whole file in memory, refuses a picture
// with a side over maxEdge before decoding a single pixel, and hands back
// malloc'd pixels as red, green, blue, alpha bytes, top row first.
#include <cstddef>

namespace picimport {

struct Decoded {
  int width = 0, height = 0;
  unsigned char *rgba = nullptr;  // released with free()
};

// Results are the importer's codes (PictureImport.h).
int decodePng(const unsigned char *data, size_t size, int maxEdge, Decoded *out);
int decodeJpeg(const unsigned char *data, size_t size, int maxEdge, Decoded *out);
int decodeBmp(const unsigned char *data, size_t size, int maxEdge, Decoded *out);
int decodeTga(const unsigned char *data, size_t size, int maxEdge, Decoded *out);

}  // namespace picimport

#endif
