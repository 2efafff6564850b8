#include "SoundFiles.h"

#include <cstdio>
#include <cstdlib>

namespace snd {

uint8_t *readWholeFile(const char *path, uint32_t *size) {
  *size = 0;
  FILE *f = path ? fopen(path, "rb") : nullptr;
  if (!f) return nullptr;
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  uint8_t *image = nullptr;
  if (length > 0 && length <= INT32_MAX && fseek(f, 0, SEEK_SET) == 0) {
    image = (uint8_t *)malloc((size_t)length);
    // A short read would leave part of the image unset.
    if (image && fread(image, 1, (size_t)length, f) != (size_t)length) {
      free(image);
      image = nullptr;
    }
  }
  fclose(f);
  if (image) *size = (uint32_t)length;
  return image;
}

} // namespace snd
