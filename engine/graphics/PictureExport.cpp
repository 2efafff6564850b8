// The picture exporter over stb_image_write: BMP, JPEG, TGA and PNG from an
// offscreen bitmap, with fixed settings (see the header).
#include "PictureExport.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace picexport {

struct Bitmap {
  int width, height, rowBytes;
  unsigned char *pixels;
};

// Sides must be 1 to 32767; the pixels start zeroed, four bytes each, rows packed, so 100 by 50
// gives rowBytes 400 and 20000 bytes.
Bitmap *newBitmap(int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  Bitmap *b = new (std::nothrow) Bitmap;
  if (!b) return nullptr;
  b->width = width;
  b->height = height;
  b->rowBytes = width * 4;
  b->pixels = (unsigned char *)calloc((size_t)height, (size_t)b->rowBytes);
  if (!b->pixels) {
    delete b;
    return nullptr;
  }
  return b;
}

void disposeBitmap(Bitmap *bitmap) {
  if (!bitmap) return;
  free(bitmap->pixels);
  delete bitmap;
}

unsigned char *bitmapPixels(Bitmap *bitmap) { return bitmap ? bitmap->pixels : nullptr; }
int bitmapRowBytes(Bitmap *bitmap) { return bitmap ? bitmap->rowBytes : 0; }

// Only an existing entry that is not a directory counts; its absolute path is kept, and one too
// long for ref->path leaves the reference invalid and answers false.
bool findFile(const char *path, FileRef *ref) {
  ref->valid = false;
  ref->path[0] = 0;
  struct stat st;
  if (!path || stat(path, &st) != 0 || S_ISDIR(st.st_mode)) return false;
  char *full = realpath(path, nullptr);
  if (!full) return false;
  bool fits = strlen(full) < sizeof ref->path;
  if (fits) {
    strcpy(ref->path, full);
    ref->valid = true;
  }
  free(full);
  return fits;
}

struct Exporter {
  long format;
  Bitmap *input;
  FileRef output;
};

// Codes 0 to 3 pick BMP, JPEG, TGA and PNG in doExport; any other code gets no exporter.
Exporter *openExporter(long format) {
  if (format < 0 || format > 3) return nullptr;
  Exporter *e = new (std::nothrow) Exporter;
  if (!e) return nullptr;
  e->format = format;
  e->input = nullptr;
  e->output.valid = false;
  e->output.path[0] = 0;
  return e;
}

void closeExporter(Exporter *exporter) { delete exporter; }

// The exporter only points at the bitmap: closeExporter deletes the exporter alone, so the caller
// disposes of the bitmap after the export.
bool setInputBitmap(Exporter *exporter, Bitmap *bitmap) {
  if (!exporter || !bitmap || !bitmap->pixels) return false;
  exporter->input = bitmap;
  return true;
}

void setOutputFile(Exporter *exporter, const FileRef &file) {
  if (exporter) exporter->output = file;
}

namespace {

struct Sink {
  FILE *file;
  bool failed;
};

// After the first short write every later one is skipped, and doExport turns the flag into
// kIOError.
void writeTo(void *context, void *data, int size) {
  Sink *s = (Sink *)context;
  if (!s->failed && fwrite(data, 1, (size_t)size, s->file) != (size_t)size) s->failed = true;
}

}  // namespace

int doExport(Exporter *exporter) {
  if (!exporter || !exporter->input) return kNoInput;
  if (!exporter->output.valid) return kFileNotFound;
  const Bitmap *b = exporter->input;
  // The encoders count bytes in an int.
  if ((size_t)b->width * b->height * 4 > (size_t)INT_MAX) return kIOError;

  // Alpha, red, green, blue becomes red, green, blue.
  unsigned char *rgb = (unsigned char *)malloc((size_t)b->width * b->height * 3);
  if (!rgb) return kIOError;
  // Each pixel's first byte, alpha, is dropped; the next three are red, green and blue.
  for (int y = 0; y < b->height; y++) {
    const unsigned char *src = b->pixels + (size_t)y * b->rowBytes;
    unsigned char *dst = rgb + (size_t)y * b->width * 3;
    for (int x = 0; x < b->width; x++) {
      dst[x * 3 + 0] = src[x * 4 + 1];
      dst[x * 3 + 1] = src[x * 4 + 2];
      dst[x * 3 + 2] = src[x * 4 + 3];
    }
  }

  // The file is opened again and cut to nothing; a path gone since findFile answers kFileNotFound.
  Sink sink = {fopen(exporter->output.path, "wb"), false};
  if (!sink.file) {
    free(rgb);
    return errno == ENOENT ? kFileNotFound : kIOError;
  }
  int ok = 0;
  switch (exporter->format) {
    case 0: ok = stbi_write_bmp_to_func(writeTo, &sink, b->width, b->height, 3, rgb); break;
    case 1: ok = stbi_write_jpg_to_func(writeTo, &sink, b->width, b->height, 3, rgb, 90); break;
    case 2:
      // This is stb_image_write's global setting, cleared before each TGA so the file is written
      // uncompressed.
      stbi_write_tga_with_rle = 0;
      ok = stbi_write_tga_to_func(writeTo, &sink, b->width, b->height, 3, rgb);
      break;
    case 3: ok = stbi_write_png_to_func(writeTo, &sink, b->width, b->height, 3, rgb, b->width * 3); break;
  }
  free(rgb);
  bool closed = fclose(sink.file) == 0;
  // Any of a failed encoder, a short write or a failed close makes the whole export an I/O error.
  return ok && !sink.failed && closed ? kNoError : kIOError;
}

}  // namespace picexport
