// Picture import from memory: identification, the decoders and drawing into
// an offscreen bitmap, as loadPicture does for every file.
#include <cstdint>
#include <cstdlib>

#include "graphics/PictureImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  picimport::Importer *importer = nullptr;
  // Smaller than a real texture limit, so that a header declaring a large
  // picture is decoded at a size the fuzzer can afford.
  int result = picimport::importerForMemory(data, size, 1024, &importer);
  if (result != picimport::kNoError) {
    if (importer) abort();  // a refused file leaves nothing behind
    return 0;
  }
  int left, top, right, bottom;
  picimport::importerBounds(importer, &left, &top, &right, &bottom);
  if (right - left <= 0 || bottom - top <= 0 || right - left > 1024 || bottom - top > 1024) abort();
  picimport::Bitmap *bitmap = nullptr;
  if (picimport::newBitmap(right - left, bottom - top, &bitmap) == picimport::kNoError) {
    picimport::importerSetBitmap(importer, bitmap);
    picimport::importerDraw(importer);
    picimport::disposeBitmap(bitmap);
  }
  picimport::closeImporter(importer);
  return 0;
}
