/*
 * Reads a whole file into one malloc'd block, learning its length by seeking to the end first, so
 * a file over the limit is refused without being read.
 */
#include "SoundFiles.h"

#include <cstdio>
#include <cstdlib>

namespace snd {

uint8_t *readWholeFile(const char *path, uint32_t *size, uint32_t maxBytes, bool *tooLarge) {
  *size = 0;
  if (tooLarge) *tooLarge = false;
  FILE *f = path ? fopen(path, "rb") : nullptr;
  if (!f) return nullptr;
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  // A failed seek or tell leaves length at -1, which is never flagged too large.
  if (length > (long)maxBytes && tooLarge) *tooLarge = true;
  uint8_t *image = nullptr;
  if (length > 0 && length <= (long)maxBytes && fseek(f, 0, SEEK_SET) == 0) {
    image = (uint8_t *)malloc((size_t)length);
    // A short read would leave part of the image unset.
    if (image && fread(image, 1, (size_t)length, f) != (size_t)length) {
      free(image);
      image = nullptr;
    }
  }
  fclose(f);
  // Size stays 0 on every null return.
  if (image) *size = (uint32_t)length;
  return image;
}

} // namespace snd
