// stb_image and stb_image_write, compiled once for every test program: tests
// decode what the engine wrote and save what the X server showed. The
// engine's own copies are private to it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "support/ScreenShot.h"

bool ScreenShot::load(const char *png) {
  int n;
  uint8_t *p = stbi_load(png, &width, &height, &n, 3);
  if (!p) return false;
  pixels.resize((size_t)width * height);
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (uint32_t)p[i * 3] << 16 | p[i * 3 + 1] << 8 | p[i * 3 + 2];
  stbi_image_free(p);
  return true;
}
