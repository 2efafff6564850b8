#ifndef SOUNDGEN_VORBISBUILD_H
#define SOUNDGEN_VORBISBUILD_H

// Ogg Vorbis files put together field by field rather than encoded, for
// the tests, the fuzz seeds and the benchmarks: streams whose setup header
// holds codebooks of chosen sizes, and files of many streams. Everything
// else in them is the least a decoder needs (one floor, residue, mapping
// and mode), and their sound is silence.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

// One mono stream at 44100 Hz: the three headers, the setup holding one
// codebook per entry of bookEntries (each a power of two: all its codes are
// of one length, a complete prefix code), then `packets` audio packets of
// one byte each, 128 frames of silence apiece.
std::vector<uint8_t> vorbisWithCodebooks(const std::vector<long> &bookEntries, int packets, int serial = 0x564F);

// The same with two small codebooks and a comment header of `count`
// comments of `length` bytes each.
std::vector<uint8_t> vorbisWithComments(long count, long length, int packets);

// The Ogg file `vorbis` with a second stream, not Vorbis, woven in: after
// each of its pages one page of the other stream, of otherPageBytes bytes
// (at most 65025) of 'Z'.
std::vector<uint8_t> multiplexed(const std::vector<uint8_t> &vorbis, size_t otherPageBytes);

// What a stream asks of the decoder for every block, in this order:
// {channels, longBlockBits, floor0Order, residueEnd, partitionSize,
// classifications}.
struct VorbisShape {
  int channels = 1;
  int longBlockBits = 11;  // long blocks of 2^longBlockBits samples
  int floor0Order = 0;     // 0: floor 1
  long residueEnd = 0;     // the residue's reach, and its partitions' size
  long partitionSize = 1;
  int classifications = 1;
  // -1: the setup header is whole. 0 to 7: every classification's cascade
  // says that more bits follow, and the setup packet ends inside the
  // first cascade whose flag leaves that many bits of its byte, before
  // its high bits (8 or more classifications).
  int cascadeCut = -1;
};

// A stream of that shape with two small codebooks, `packets` audio packets
// of silence.
std::vector<uint8_t> vorbisWithShape(const VorbisShape &shape, int packets);

// `count` streams that begin and never go on: one page each, of one byte.
std::vector<uint8_t> oggBeginningsOnly(int count);

} // namespace soundgen

#endif
