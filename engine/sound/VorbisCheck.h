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

// What the identification header (the first packet) says of the stream.
struct StreamShape {
  int channels = 0;
  long longBlock = 0;  // samples
};

// Every block costs the decoder work for each of its channels' samples
// however few bytes the packet holds: an 18 KB file of 255 channels can
// keep it busy for seconds. Null when the stream's channels times its long
// block are within what encoders write; otherwise why not. The shape is
// filled for checkVorbisSetup either way. The reference encoder writes at
// most 8 channels of 4096 (32768) at any rate and quality.
const long kMaxChannelSamples = 8 * 8192;
const char *checkVorbisIdentification(const ogg_packet &packet, StreamShape &stream);

// Null when the setup may go to the decoder (anything wrong that is not
// listed here is for the decoder to judge); otherwise why it may not.
// Beyond the codebooks, what every block costs: floor 0 draws its curve
// at a cost of its order for every sample (order 255: an 18 KB file
// decoded for over 20 s), and a residue walks its partitions eight times a
// channel, whatever their classification.
const char *checkVorbisSetup(const ogg_packet &packet, const StreamShape &stream, SetupTotals &totals);

// The same for a comment header (the second packet). The decoder sets
// aside a pointer and a length for every comment the header counts, and a
// copy of each: 33 MB of empty comments took 425 MB. Taggers write a few
// dozen comments; cover art kept as a comment runs to a few MB.
const uint32_t kMaxVorbisComments = 1024;
const long kMaxVorbisCommentBytes = 16l << 20;
const char *checkVorbisComments(const ogg_packet &packet);

} // namespace snd

#endif
