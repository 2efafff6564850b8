// PNG through libpng's simplified reader: every colour type, bit depth,
// palette and transparency chunk comes out as 8-bit RGBA. libpng checks the
// chunk checksums and refuses a file whose image data runs short.
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "PictureDecode.h"
#include "PictureImport.h"

namespace picimport {

int decodePng(const unsigned char *data, size_t size, int maxEdge, Decoded *out) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Reads the signature and the header chunks only.
  if (!png_image_begin_read_from_memory(&image, data, size)) return kNotAPicture;
  if (image.width == 0 || image.height == 0) {
    png_image_free(&image);
    return kNotAPicture;
  }
  if (image.width > (png_uint_32)maxEdge || image.height > (png_uint_32)maxEdge) {
    png_image_free(&image);
    return kTooLarge;
  }
  image.format = PNG_FORMAT_RGBA;
  unsigned char *rgba = (unsigned char *)malloc(PNG_IMAGE_SIZE(image));
  if (!rgba) {
    png_image_free(&image);
    return kNoMemory;
  }
  // Frees what the reader holds, whether it succeeds or not.
  if (!png_image_finish_read(&image, nullptr, rgba, 0, nullptr)) {
    png_image_free(&image);
    free(rgba);
    return kNotAPicture;
  }
  out->width = (int)image.width;
  out->height = (int)image.height;
  out->rgba = rgba;
  return kNoError;
}

}  // namespace picimport
