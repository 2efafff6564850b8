/*
 * Opens a vorbisfile decoder on a file image held in memory, passing the StreamDecoder itself as
 * the callbacks' data source, so its pos field is the read position. The callbacks read, seek and
 * tell through MemorySource's helpers on that image, and close nothing. A decoder that
 * openStreamDecoder returns is released with closeStreamDecoder, which clears vorbisfile's state
 * before freeing an image it owns.
 */
#include "StreamDecoder.h"

#include <cstdio>
#include <cstdlib>

#include "MemorySource.h"

namespace snd {

namespace {

size_t readImage(void *destination, size_t size, size_t count, void *source) {
  StreamDecoder *d = static_cast<StreamDecoder *>(source);
  if (!d) return (size_t)-1;
  return (size_t)memoryRead(d->data, d->size, d->pos, destination, size, count);
}

int seekImage(void *source, ogg_int64_t offset, int whence) {
  StreamDecoder *d = static_cast<StreamDecoder *>(source);
  if (!d) return -1;
  return memorySeek(d->size, d->pos, offset, whence);
}

// The image stays with the decoder until closeStreamDecoder.
int closeImage(void *) { return 0; }

long tellImage(void *source) {
  StreamDecoder *d = static_cast<StreamDecoder *>(source);
  if (!d) return -1;
  return (long)d->pos;
}

// The fields follow ov_callbacks' order: read, seek, close, tell. Because close does nothing,
// ov_clear leaves the image for closeStreamDecoder to free.
const ov_callbacks kImageCallbacks = {readImage, seekImage, closeImage, tellImage};

} // namespace

StreamDecoder *openStreamDecoder(uint8_t *data, uint32_t size, bool takeData, char *error, size_t errorSize) {
  StreamDecoder *d = new StreamDecoder;
  d->data = data;
  d->size = size;
  d->ownsData = takeData;
  // A refused open has already been cleared by vorbisfile.
  if (!data || ov_open_callbacks(d, &d->vf, nullptr, 0, kImageCallbacks) != 0) {
    snprintf(error, errorSize, "%s", "not an Ogg Vorbis file ( ov_open ) ");
    if (takeData) free(data);
    delete d;
    return nullptr;
  }
  vorbis_info *info = ov_info(&d->vf, -1);
  d->channels = info ? info->channels : 0;
  d->rate = info ? info->rate : 0;
  if (!info) {
    snprintf(error, errorSize, "%s", "not an Ogg Vorbis file ( ov_info ) ");
    // ov_open succeeded here, so vorbisfile's state must be cleared as well as the owned image
    // freed; closeStreamDecoder does both, unlike the path above.
    closeStreamDecoder(d);
    return nullptr;
  }
  return d;
}

void closeStreamDecoder(StreamDecoder *d) {
  if (!d) return;
  ov_clear(&d->vf);
  if (d->ownsData) free(d->data);
  delete d;
}

} // namespace snd
