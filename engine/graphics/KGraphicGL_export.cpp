// Picture export: the frame being drawn, or any 32-bit pixel array, written
// as a BMP, JPEG, TGA or PNG file by the platform's exporter.
#include <cstdio>
#include <cstdlib>

#include "KGraphicGL.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "PictureExport.h"
#include "window/WindowSystem.h"

bool KGraphicGL::saveBackBuffer(const char *path, long format, long w, long h) {
  const long frameWidth = screenWidth, frameHeight = screenHeight;
  if (frameWidth <= 0 || frameHeight <= 0) return false;  // no screen told yet
  uint32_t *frame = (uint32_t *)malloc((size_t)frameWidth * frameHeight * 4);
  if (!frame) return false;
  if (!ws::drawsOffscreen()) glReadBuffer(GL_BACK);  // the offscreen frame has one buffer only
  glReadPixels(0, 0, (GLsizei)frameWidth, (GLsizei)frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame);

  // Red, green, blue, alpha becomes blue, green, red, alpha.
  unsigned char *bytes = (unsigned char *)frame;
  for (long i = 0; i < frameWidth * frameHeight; i++) {
    unsigned char red = bytes[i * 4];
    bytes[i * 4] = bytes[i * 4 + 2];
    bytes[i * 4 + 2] = red;
  }

  if (w <= 0) w = frameWidth;
  if (h <= 0) h = frameHeight;
  // The block is read as a w by h array: a smaller width shears the rows, as
  // callers expect, but sizes whose product passes the frame's pixel count
  // would read past it. Those are cut side by side to the frame's.
  if (w > frameWidth * frameHeight / h) {
    if (w > frameWidth) w = frameWidth;
    if (h > frameHeight) h = frameHeight;
  }
  // The answer is the export's own: a file that could not be made, a code
  // without an exporter or a failed write is false, not a success.
  bool written = savePicFile(path, frame, w, h, format);
  free(frame);
  return written;
}

bool KGraphicGL::savePicFile(const char *path, uint32_t *pixels, long w, long h, long format) {
  if (w <= 0 || h <= 0 || !path || !pixels) return false;
  // The bitmap takes 16-bit sizes; larger ones cannot be made.
  picexport::Bitmap *bitmap = picexport::newBitmap(w > 32767 ? 0 : (int)w, h > 32767 ? 0 : (int)h);
  if (!bitmap) return false;

  // Blue, green, red, alpha becomes alpha, red, green, blue, and the input's
  // bottom-first rows the bitmap's top-first ones.
  unsigned char *base = picexport::bitmapPixels(bitmap);
  const long rowBytes = picexport::bitmapRowBytes(bitmap);
  for (long y = 0; y < h; y++) {
    const unsigned char *src = (const unsigned char *)(pixels + w * (h - 1 - y));
    unsigned char *dst = base + y * rowBytes;
    for (long x = 0; x < w; x++) {
      dst[x * 4 + 0] = src[x * 4 + 3];
      dst[x * 4 + 1] = src[x * 4 + 2];
      dst[x * 4 + 2] = src[x * 4 + 1];
      dst[x * 4 + 3] = src[x * 4 + 0];
    }
  }

  // Create the file, or cut it to nothing, before finding it again.
  FILE *f = fopen(path, "wb");
  if (f) fclose(f);
  picexport::FileRef file;
  const bool found = picexport::findFile(path, &file);
  if (!found) KMiscTools::messageBox("can't build fsspec", "FSGetCatalogInfo failed");

  picexport::Exporter *exporter = picexport::openExporter(format);
  if (!exporter) {
    picexport::disposeBitmap(bitmap);
    return false;
  }
  if (!picexport::setInputBitmap(exporter, bitmap)) {
    picexport::closeExporter(exporter);
    picexport::disposeBitmap(bitmap);
    return false;
  }
  picexport::setOutputFile(exporter, file);
  KInput::showPointer();
  // The exporter takes fixed settings and shows no progress: nothing to ask.
  int error = picexport::doExport(exporter);
  picexport::closeExporter(exporter);
  if (error != picexport::kNoError) {
    char text[64];
    snprintf(text, sizeof text, "GraphicsExportDoExport error %d", error);
    KMiscTools::messageBox("can't do export", text);
  } else {
    KMiscTools::messageBox("export ok", "");
  }
  picexport::disposeBitmap(bitmap);
  return found && error == picexport::kNoError;
}
