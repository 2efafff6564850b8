#ifndef STREAMDECODER_H
#define STREAMDECODER_H

#include <cstddef>
#include <cstdint>

#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

// A Vorbis decoder over a file image in memory, with the image's read
// position beside it: the decoder's own data source. It is made and opened
// where no lock is held, away from the object that will play it, and then
// handed over by its address: opening takes the decoder through every
// header and every section of the file, too long to do under the output
// lock while other sounds wait for the mixer.
namespace snd {

struct StreamDecoder {
  uint8_t *data = nullptr;
  uint32_t size = 0;
  uint32_t pos = 0;
  bool ownsData = false;
  OggVorbis_File vf;
  int channels = 0;
  long rate = 0;
};

// Opens a decoder on size bytes at data, positioned at the start of the
// sound; with takeData it frees data when closed (or at once on failure).
// Null, with the reason in error, when the image holds no Vorbis stream.
StreamDecoder *openStreamDecoder(uint8_t *data, uint32_t size, bool takeData, char *error, size_t errorSize);
void closeStreamDecoder(StreamDecoder *decoder);

} // namespace snd

#endif
