// The picture importer: the file is identified by its first bytes, decoded
// whole by the decoder for its family (PictureDecode*.cpp) when the importer
// is made, so a damaged file is refused up front with no bitmap made for it,
// and drawn into the caller's bitmap as alpha, red, green, blue.
#include "PictureImport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PictureDecode.h"

namespace picimport {

// Owns picture.rgba, which is released with free() in closeImporter and never shared. Target is
// not owned: it stays null until importerSetBitmap, and the caller must keep that bitmap alive
// until drawing is done.
struct Importer {
  Decoded picture;
  Bitmap *target;
};

namespace {

bool startsWith(const unsigned char *d, size_t n, const char *magic, size_t length) {
  return n >= length && memcmp(d, magic, length) == 0;
}

// Returns a new[] buffer that the caller releases with delete[], and sets *size only when it
// returns data. An empty file (length 0) or a failed seek or read gives null, which
// importerForFile reports as kCannotOpen.
unsigned char *readWholeFile(const char *path, size_t *size) {
  FILE *f = fopen(path, "rb");
  if (!f) return nullptr;
  unsigned char *data = nullptr;
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  // No picture the engine can hold comes near 2 GB; a folder reads as -1.
  if (length > 0 && length < 0x7FFFFFFF && fseek(f, 0, SEEK_SET) == 0) {
    data = new (std::nothrow) unsigned char[(size_t)length];
    if (data && fread(data, 1, (size_t)length, f) != (size_t)length) {
      delete[] data;
      data = nullptr;
    }
  }
  fclose(f);
  if (data) *size = (size_t)length;
  return data;
}

}  // namespace

int importerForMemory(const unsigned char *data, size_t size, int maxEdge, Importer **out) {
  *out = nullptr;
  if (!data || size == 0) return kNotAPicture;
  Decoded picture;
  int result;
  // startsWith checks the length first, so input shorter than a signature is never read past its
  // end. Data matching no signature always goes to decodeTga, which therefore decides whether
  // unknown data is refused.
  if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
    result = decodePng(data, size, maxEdge, &picture);
  else if (startsWith(data, size, "\xFF\xD8\xFF", 3))
    result = decodeJpeg(data, size, maxEdge, &picture);
  else if (startsWith(data, size, "BM", 2))
    result = decodeBmp(data, size, maxEdge, &picture);
  else
    result = decodeTga(data, size, maxEdge, &picture);
  if (result != kNoError) return result;
  // The decoded struct is copied into the importer, which takes over the pixel buffer. If that
  // allocation fails, the pixels are freed here so the buffer is not lost.
  Importer *importer = new (std::nothrow) Importer{picture, nullptr};
  if (!importer) {
    free(picture.rgba);
    return kNoMemory;
  }
  *out = importer;
  return kNoError;
}

int importerForFile(const char *path, int maxEdge, Importer **out) {
  *out = nullptr;
  if (!path) return kCannotOpen;
  size_t size = 0;
  unsigned char *data = readWholeFile(path, &size);
  if (!data) return kCannotOpen;
  int result = importerForMemory(data, size, maxEdge, out);
  // The file bytes are freed once decoding is done; the importer keeps only the decoded pixels.
  delete[] data;
  return result;
}

void importerBounds(const Importer *importer, int *left, int *top, int *right, int *bottom) {
  *left = 0;
  *top = 0;
  *right = importer->picture.width;
  *bottom = importer->picture.height;
}

int importerSetBitmap(Importer *importer, Bitmap *target) {
  if (!target) return kNoTarget;
  importer->target = target;
  return kNoError;
}

int importerDraw(Importer *importer) {
  Bitmap *b = importer->target;
  if (!b) return kNoTarget;
  const Decoded &p = importer->picture;
  // Clips to the smaller of the picture and the bitmap. Example: a 300x200 picture in a 256x256
  // bitmap draws 256 columns and 200 rows, starting at base.
  int w = p.width < b->right - b->left ? p.width : b->right - b->left;
  int h = p.height < b->bottom - b->top ? p.height : b->bottom - b->top;
  for (int y = 0; y < h; y++) {
    // Source rows are p.width*4 bytes apart, so clipped columns are stepped over; destination rows
    // use rowBytes.
    const unsigned char *src = p.rgba + (size_t)y * p.width * 4;
    unsigned char *dst = b->base + (size_t)y * b->rowBytes;
    for (int x = 0; x < w; x++, src += 4, dst += 4) {
      // Decoded pixels are red, green, blue, alpha; the bitmap wants alpha first.
      dst[0] = src[3];
      dst[1] = src[0];
      dst[2] = src[1];
      dst[3] = src[2];
    }
  }
  return kNoError;
}

void closeImporter(Importer *importer) {
  if (!importer) return;
  free(importer->picture.rgba);
  delete importer;
}

int newBitmap(int width, int height, Bitmap **out) {
  *out = nullptr;
  if (width <= 0 || height <= 0) return kNotAPicture;
  size_t bytes = (size_t)width * (size_t)height * 4;
  // The trailing () zero-fills the pixels, so anything not drawn reads as 0 in all four bytes.
  // Rows are packed with no padding.
  unsigned char *base = new (std::nothrow) unsigned char[bytes]();
  if (!base) return kNoMemory;
  Bitmap *b = new (std::nothrow) Bitmap{0, 0, width, height, width * 4, base};
  if (!b) {
    delete[] base;
    return kNoMemory;
  }
  *out = b;
  return kNoError;
}

void disposeBitmap(Bitmap *bitmap) {
  if (!bitmap) return;
  delete[] bitmap->base;
  delete bitmap;
}

}  // namespace picimport
