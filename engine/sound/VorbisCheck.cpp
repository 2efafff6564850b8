// The setup header is the third packet of each Vorbis stream; its codebooks
// come first, each opening with a sync pattern. Only the codebooks are read.
// A codebook's code lengths L must make a complete prefix code: the sum of
// 2^-L over its codes is exactly 1 (a single code may have any length). A
// sum above 1 promises more codes than can be told apart, one below leaves
// bit patterns that mean nothing; the decoder survives neither, nor a
// codebook of dimension 0. The sync pattern of each next codebook tells
// that the one before was read right; where anything does not add up, the
// decoder is left to judge.
#include "VorbisCheck.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>

namespace snd {

namespace {

const long kSync = 0x564342;

int bitsFor(long v) {
  int n = 0;
  while (v > 0) {
    n++;
    v >>= 1;
  }
  return n;
}

// The number of values of a lookup table of type 1: the largest r with r to
// the power dim at most entries.
long lookup1Values(long entries, long dim) {
  auto fits = [&](long base) {
    double p = 1;
    for (long i = 0; i < dim && p <= (double)entries; i++) p *= (double)base;
    return p <= (double)entries;
  };
  long r = (long)floor(exp(log((double)entries) / (double)dim));
  while (r > 0 && !fits(r)) r--;
  while (fits(r + 1)) r++;
  return r;
}

bool skipBits(oggpack_buffer *b, long long bits) {
  for (; bits > 0; bits -= 32)
    if (oggpack_read(b, bits > 32 ? 32 : (int)bits) < 0) return false;
  return true;
}

const uint64_t kWhole = (uint64_t)1 << 32;

// Adds codes of length 1..32 to a sum of 2^(32 - L), held at kWhole + 1
// once it is past kWhole.
void addCodes(uint64_t &space, long length, uint64_t count = 1) {
  if (length < 1 || length > 32 || count > kWhole) {
    space = kWhole + 1;
    return;
  }
  space += count << (32 - length);
  if (space > kWhole) space = kWhole + 1;
}

// What the reference encoder writes at any quality, rate and channel count
// is at most 6561 entries a codebook, 8 dimensions, about 19,400 entries
// and 86,000 vector values a setup. The decoder builds a section's
// codebooks when play reaches the section, in the output's thread: a
// setup of 65,536 entries takes it 5 to 12 ms, of 262,144 some 80 ms, and
// the sound waits meanwhile. So a setup may hold what real files hold and
// little more.
const long kMaxBookEntries = 1 << 14;
const uint64_t kMaxBookValues = 1 << 17;
const uint64_t kMaxSetupEntries = 1 << 15;
const uint64_t kMaxSetupValues = 1 << 18;
// A file of many chained sections: room for dozens of whole setups.
const uint64_t kMaxFileEntries = 1 << 21;
const uint64_t kMaxFileValues = 1 << 23;

// What a setup asks of the decoder for every block, beyond its codebooks.
struct SetupShape {
  long bookDimensions[256] = {0};
  long floor0Order = 0;        // the highest
  long floor0BookValues = 0;   // the longest vector of a book floor 0 reads
  long residuePartitions = 0;  // the most in one block
  long residueClassifications = 0;
};

// The time-domain transforms, floors, residues, mappings and modes that
// follow the codebooks, read as far as they cost anything. False where
// they do not read right: the decoder judges those.
bool readAfterCodebooks(oggpack_buffer *b, long books, const StreamShape &stream, SetupShape &shape) {
  long transforms = oggpack_read(b, 6) + 1;
  for (long i = 0; i < transforms; i++)
    if (oggpack_read(b, 16) != 0) return false;
  long floors = oggpack_read(b, 6) + 1;
  for (long i = 0; i < floors; i++) {
    long type = oggpack_read(b, 16);
    if (type == 0) {
      long order = oggpack_read(b, 8);
      oggpack_read(b, 16);  // rate
      oggpack_read(b, 16);  // bark map size
      oggpack_read(b, 6);   // amplitude bits
      oggpack_read(b, 8);   // amplitude offset
      long floorBooks = oggpack_read(b, 4) + 1;
      if (order < 0 || floorBooks < 1) return false;
      shape.floor0Order = std::max(shape.floor0Order, order);
      for (long k = 0; k < floorBooks; k++) {
        long book = oggpack_read(b, 8);
        if (book < 0 || book >= books) return false;
        shape.floor0BookValues = std::max(shape.floor0BookValues, shape.bookDimensions[book]);
      }
    } else if (type == 1) {
      long partitions = oggpack_read(b, 5);
      if (partitions < 0) return false;
      long classOf[32], maxClass = -1, dimensions[16] = {0};
      for (long k = 0; k < partitions; k++) {
        classOf[k] = oggpack_read(b, 4);
        if (classOf[k] < 0) return false;
        maxClass = std::max(maxClass, classOf[k]);
      }
      for (long c = 0; c <= maxClass; c++) {
        dimensions[c] = oggpack_read(b, 3) + 1;
        long subclasses = oggpack_read(b, 2);
        if (subclasses < 0) return false;
        if (subclasses) oggpack_read(b, 8);
        for (long k = 0; k < (1l << subclasses); k++) oggpack_read(b, 8);
      }
      oggpack_read(b, 2);  // multiplier
      long rangeBits = oggpack_read(b, 4);
      if (rangeBits < 0) return false;
      for (long k = 0; k < partitions; k++)
        if (!skipBits(b, (long long)dimensions[classOf[k]] * rangeBits)) return false;
    } else {
      return false;
    }
  }
  long residues = oggpack_read(b, 6) + 1;
  for (long i = 0; i < residues; i++) {
    long type = oggpack_read(b, 16);
    if (type < 0 || type > 2) return false;
    long begin = oggpack_read(b, 24), end = oggpack_read(b, 24);
    long partitionSize = oggpack_read(b, 24) + 1;
    long classifications = oggpack_read(b, 6) + 1;
    oggpack_read(b, 8);  // class book
    if (begin < 0 || end < 0 || partitionSize < 1 || classifications < 1) return false;
    // The decoder reads no further than half the longest block; type 2
    // interleaves the channels into one vector of them all.
    long reach = std::min(end, stream.longBlock / 2 * (type == 2 ? std::max(stream.channels, 1) : 1));
    if (reach > begin) shape.residuePartitions = std::max(shape.residuePartitions, (reach - begin) / partitionSize);
    shape.residueClassifications = std::max(shape.residueClassifications, classifications);
    long stages = 0;
    for (long c = 0; c < classifications; c++) {
      // A read past the packet's end gives -1: never shifted.
      long cascade = oggpack_read(b, 3);
      if (cascade >= 0 && oggpack_read(b, 1) == 1) {
        long high = oggpack_read(b, 5);
        cascade = high < 0 ? -1 : cascade | high << 3;
      }
      if (cascade < 0) return false;
      for (long bit = 0; bit < 8; bit++) stages += (cascade >> bit) & 1;
    }
    for (long k = 0; k < stages; k++) oggpack_read(b, 8);
  }
  return oggpack_look(b, 1) >= 0;
}

// Beyond the codebooks, what the reference encoder writes for any rate (8
// to 192 kHz), 1 to 8 channels and any quality: floor 1 only, residues of
// at most 216 partitions a block and 10 classifications. Floor 0, a curve
// of line spectral pairs, is written by no encoder of today; such a curve
// describes an envelope in a few dozen values.
const long kMaxFloor0Order = 64;
const long kMaxResiduePartitions = 1024;
const long kMaxResidueClassifications = 16;

} // namespace

const char *checkVorbisSetup(const ogg_packet &packet, const StreamShape &stream, SetupTotals &totals) {
  static const char kTooLarge[] = "codebooks larger than any encoder writes ( checkVorbisSetup ) ";
  static const char kBroken[] = "codebook the decoder cannot use ( checkVorbisSetup ) ";
  oggpack_buffer b;
  oggpack_readinit(&b, packet.packet, (int)packet.bytes);
  if (oggpack_read(&b, 8) != 5) return nullptr;
  for (int i = 0; i < 6; i++) oggpack_read(&b, 8);  // "vorbis"
  long books = oggpack_read(&b, 8) + 1;
  uint64_t setupEntries = 0, setupValues = 0;
  SetupShape shape;
  for (long k = 0; k < books; k++) {
    if (oggpack_read(&b, 24) != kSync) return nullptr;
    long dim = oggpack_read(&b, 16), entries = oggpack_read(&b, 24);
    if (dim == 0) return kBroken;  // a vector of no values: the decoder divides by it
    if (k < 256) shape.bookDimensions[k] = dim;
    if (dim < 0 || entries <= 0) return nullptr;
    // Judged before a single entry is read, so that the walk below stays
    // within what the decoder will be allowed to build.
    if (entries > kMaxBookEntries) return kTooLarge;
    setupEntries += (uint64_t)entries;
    totals.entries += (uint64_t)entries;
    if (setupEntries > kMaxSetupEntries || totals.entries > kMaxFileEntries) return kTooLarge;
    uint64_t space = 0, codes = 0;
    if (oggpack_read(&b, 1) == 0) {  // lengths one by one, maybe some unused
      long sparse = oggpack_read(&b, 1);
      for (long e = 0; e < entries; e++) {
        long used = sparse ? oggpack_read(&b, 1) : 1;
        if (used < 0) return nullptr;
        if (!used) continue;
        long length = oggpack_read(&b, 5);
        if (length < 0) return nullptr;
        addCodes(space, length + 1);
        codes++;
      }
    } else {  // runs of entries, each run one bit longer
      long length = oggpack_read(&b, 5);
      if (length < 0) return nullptr;
      length++;
      for (long e = 0; e < entries; length++) {
        long run = oggpack_read(&b, bitsFor(entries - e));
        if (run < 0 || run > entries - e) return nullptr;
        if (run > 0) addCodes(space, length, (uint64_t)run);
        codes += (uint64_t)run;
        e += run;
      }
    }
    long lookup = oggpack_read(&b, 4);
    if (lookup == 1 || lookup == 2) {
      // The decoder unpacks every entry's vector.
      uint64_t vectorValues = (uint64_t)entries * (uint64_t)dim;
      setupValues += vectorValues;
      totals.values += vectorValues;
      if (vectorValues > kMaxBookValues || setupValues > kMaxSetupValues || totals.values > kMaxFileValues)
        return kTooLarge;
      oggpack_read(&b, 32);
      oggpack_read(&b, 32);
      long valueBits = oggpack_read(&b, 4) + 1;
      oggpack_read(&b, 1);
      long long values = lookup == 1 ? lookup1Values(entries, dim) : (long long)entries * dim;
      if (!skipBits(&b, values * valueBits)) return nullptr;
    } else if (lookup != 0) {
      return nullptr;
    }
    // Judged only now that the codebook was read to its end: a misread
    // one shows in the next sync pattern, and the file is left alone.
    bool complete = codes <= 1 || space == kWhole;
    if (!complete && (k + 1 == books || oggpack_look(&b, 24) == kSync)) return kBroken;
  }
  if (!readAfterCodebooks(&b, books, stream, shape)) return nullptr;
  if (shape.floor0Order > kMaxFloor0Order)
    return "floor 0 of a higher order than any encoder writes: its curve costs the order for every sample ( checkVorbisSetup ) ";
  if (shape.floor0BookValues > kMaxFloor0Order)
    return "floor 0 book of longer vectors than its order ( checkVorbisSetup ) ";
  if (shape.residuePartitions > kMaxResiduePartitions)
    return "residue of more partitions a block than any encoder writes: each costs eight passes a channel ( checkVorbisSetup ) ";
  if (shape.residueClassifications > kMaxResidueClassifications)
    return "residue of more classifications than any encoder writes ( checkVorbisSetup ) ";
  return nullptr;
}

const char *checkVorbisIdentification(const ogg_packet &packet, StreamShape &stream) {
  // "\x01vorbis", version (4 bytes), channels (1), rate (4), three bit
  // rates (12), the two block sizes as powers of two (1).
  if (packet.bytes < 29) return nullptr;
  stream.channels = packet.packet[11];
  stream.longBlock = 1l << (packet.packet[28] >> 4);
  if ((long)stream.channels * stream.longBlock > kMaxChannelSamples)
    return "more channels times block size than any encoder writes: each block costs them all ( checkVorbisIdentification ) ";
  return nullptr;
}

// Only the count is read: the packet's size bounds the rest.
const char *checkVorbisComments(const ogg_packet &packet) {
  if (packet.bytes > kMaxVorbisCommentBytes) return "comments larger than any tagger writes ( checkVorbisComments ) ";
  auto le32 = [&packet](long at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | packet.packet[at + i];
    return v;
  };
  // "\x03vorbis", the vendor's length and text, then the count.
  if (packet.bytes < 11) return nullptr;
  uint64_t countAt = 11 + (uint64_t)le32(7);
  if (countAt + 4 > (uint64_t)packet.bytes) return nullptr;
  if (le32((long)countAt) > kMaxVorbisComments) return "more comments than any tagger writes ( checkVorbisComments ) ";
  return nullptr;
}

} // namespace snd
