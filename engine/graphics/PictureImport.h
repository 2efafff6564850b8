#ifndef PICTUREIMPORT_H
#define PICTUREIMPORT_H

// The picture importer the engine stands on: it identifies a picture file,
// tells its natural size and draws it into an offscreen bitmap of 32-bit
// pixels. Results are 0 for success, a negative code otherwise.
//
// Formats accepted, told apart by their first bytes, never by the name:
//   PNG   every colour type and bit depth, palette and transparency chunks
//         (libpng); gamma as the file states it; interlaced or not.
//   JPEG  baseline and progressive, grey or colour (libjpeg-turbo), opaque;
//         CMYK files are refused.
//   BMP   uncompressed, 1 to 32 bits per pixel, bottom-up or top-down.
//   TGA   true-colour, grey and colour-mapped, plain or run-length packed;
//         anything that is none of the above is tried as TGA.
// Everything else, and any file whose pixel data is cut short or damaged,
// is refused (kNotAPicture). A picture wider or taller than the caller's
// limit is refused (kTooLarge) from its header, before any pixel is decoded.
#include <cstddef>

namespace picimport {

enum {
  kNoError = 0,
  kCannotOpen = -43,     // no such file, or it cannot be read
  kNotAPicture = -2003,  // no importer accepts the file: unknown, corrupt or truncated
  kTooLarge = -2004,     // larger than the caller allows
  kNoMemory = -108,
  kNoTarget = -2005,     // drawing asked before a bitmap was given
};

// Offscreen bitmap: pixels as bytes alpha, red, green, blue; the top row
// first, rows `rowBytes` apart. Bounds are (0, 0) to (right, bottom).
struct Bitmap {
  int left, top, right, bottom;
  int rowBytes;
  unsigned char *base;
};

struct Importer;

// Finds an importer for the file and reads it whole. Pictures with a side
// over maxEdge are refused before any pixel is decoded.
int importerForFile(const char *path, int maxEdge, Importer **out);
// The same for a file already in memory; the bytes are not kept.
int importerForMemory(const unsigned char *data, size_t size, int maxEdge, Importer **out);
void importerBounds(const Importer *importer, int *left, int *top, int *right, int *bottom);
int importerSetBitmap(Importer *importer, Bitmap *target);
// Draws the picture at its natural size at (0, 0) of the bitmap, clipped.
int importerDraw(Importer *importer);
void closeImporter(Importer *importer);

int newBitmap(int width, int height, Bitmap **out);
void disposeBitmap(Bitmap *bitmap);

}  // namespace picimport

#endif
