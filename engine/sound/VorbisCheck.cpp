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

} // namespace

const char *checkVorbisSetup(const ogg_packet &packet, SetupTotals &totals) {
  static const char kTooLarge[] = "codebooks larger than any encoder writes ( checkVorbisSetup ) ";
  static const char kBroken[] = "codebook the decoder cannot use ( checkVorbisSetup ) ";
  oggpack_buffer b;
  oggpack_readinit(&b, packet.packet, (int)packet.bytes);
  if (oggpack_read(&b, 8) != 5) return nullptr;
  for (int i = 0; i < 6; i++) oggpack_read(&b, 8);  // "vorbis"
  long books = oggpack_read(&b, 8) + 1;
  uint64_t setupEntries = 0, setupValues = 0;
  for (long k = 0; k < books; k++) {
    if (oggpack_read(&b, 24) != kSync) return nullptr;
    long dim = oggpack_read(&b, 16), entries = oggpack_read(&b, 24);
    if (dim == 0) return kBroken;  // a vector of no values: the decoder divides by it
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
