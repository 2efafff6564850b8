// PNG output through stb_image_write: the same picture always gives the same
// bytes.
#include "Artwork.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace artgen {

std::vector<uint8_t> encodePng(const Canvas &c) {
  std::vector<uint8_t> rgba = c.rgba8(), out;
  stbi_write_png_to_func(
      [](void *context, void *data, int size) {
        auto *bytes = static_cast<std::vector<uint8_t> *>(context);
        bytes->insert(bytes->end(), (uint8_t *)data, (uint8_t *)data + size);
      },
      &out, c.width, c.height, 4, rgba.data(), c.width * 4);
  return out;
}

}  // namespace artgen
