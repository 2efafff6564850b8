#ifndef VORBISCHECK_H
#define VORBISCHECK_H

#include <cstddef>
#include <cstdint>

#include <ogg/ogg.h>

// A look at a Vorbis setup header (the third packet of a Vorbis stream)
// before the decoder takes it. The decoder accepts codebooks whose code
// lengths make no complete prefix code, or whose vectors have no values,
// and then divides by zero while decoding; and it builds whatever size of
// codebook a header asks for, on its stack and in memory: a codebook of
// 2^20 entries overflows the stack, 256 of 2^19 take 1.2 GB. Such files
// are refused.
namespace snd {

// Codebook sizes summed over the setups of a file, so that many sections
// cannot together ask for what one may not.
struct SetupTotals {
  uint64_t entries = 0;
  uint64_t values = 0;  // entries x dimensions of the books with vectors
};

// Null when the setup may go to the decoder (anything wrong that is not
// listed above is for the decoder to judge); otherwise why it may not.
const char *checkVorbisSetup(const ogg_packet &packet, SetupTotals &totals);

// The same for a comment header (the second packet). The decoder sets
// aside a pointer and a length for every comment the header counts, and a
// copy of each: 33 MB of empty comments took 425 MB. Taggers write a few
// dozen comments; cover art kept as a comment runs to a few MB.
const uint32_t kMaxVorbisComments = 1024;
const long kMaxVorbisCommentBytes = 16l << 20;
const char *checkVorbisComments(const ogg_packet &packet);

} // namespace snd

#endif
