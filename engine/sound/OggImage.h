#ifndef OGGIMAGE_H
#define OGGIMAGE_H

#include <cstddef>
#include <cstdint>

// An Ogg Vorbis file made ready for the decoder, in one pass over it:
// every whole, valid page of its Vorbis streams in file order and nothing
// else, with their headers checked (VorbisCheck.h). Whatever lies between
// or after the pages (a damaged page, the zeros of a download that
// stopped half way) is left out: the decoder looks for pages backwards
// from the end of its file, and over such a tail its time grows faster
// than the tail (128 MB of zeros: 10 s). The pass itself takes time in
// proportion to the file's size and memory in proportion to the pages kept.
namespace snd {

struct OggImage {
  uint8_t *data = nullptr;  // malloc'd; the taker frees it
  uint32_t size = 0;
};

// Ogg files larger than this are refused unread.
const uint64_t kMaxOggFileBytes = 1u << 30;

enum OggResult {
  oggMade,       // the image is in out
  oggNotFound,   // no file, nothing readable, or no Ogg page in it
  oggRefused     // beyond a limit (size, streams, codebooks)
};

// The reason for anything but oggMade goes to error (errorSize bytes), and
// nothing to out.
OggResult oggImageFromFile(const char *path, OggImage &out, char *error, size_t errorSize);
OggResult oggImageFromMemory(const uint8_t *data, size_t size, OggImage &out, char *error, size_t errorSize);

} // namespace snd

#endif
