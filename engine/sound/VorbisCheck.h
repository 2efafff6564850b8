#ifndef VORBISCHECK_H
#define VORBISCHECK_H

#include <cstddef>
#include <cstdint>

// A look at an Ogg Vorbis file's setup headers before the decoder takes it.
// The decoder accepts codebooks whose code lengths make no complete prefix
// code, or whose vectors have no values, and then divides by zero while
// decoding: one damaged byte in a setup header would end the game. Such a
// file is refused instead.
namespace snd {

// False when a Vorbis stream in the file has such a codebook; true
// otherwise (anything else wrong is for the decoder to judge).
bool vorbisSetupsSafe(const uint8_t *data, size_t size);
bool vorbisFileSetupsSafe(const char *path);

} // namespace snd

#endif
