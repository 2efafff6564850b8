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

#include "SoundFiles.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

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

// False only for a setup header whose codebooks were read right up to one
// whose code lengths make no complete prefix code.
bool setupSafe(ogg_packet &packet) {
  oggpack_buffer b;
  oggpack_readinit(&b, packet.packet, (int)packet.bytes);
  if (oggpack_read(&b, 8) != 5) return true;
  for (int i = 0; i < 6; i++) oggpack_read(&b, 8);  // "vorbis"
  long books = oggpack_read(&b, 8) + 1;
  for (long k = 0; k < books; k++) {
    if (oggpack_read(&b, 24) != kSync) return true;
    long dim = oggpack_read(&b, 16), entries = oggpack_read(&b, 24);
    if (dim == 0) return false;  // a vector of no values: the decoder divides by it
    if (dim < 0 || entries <= 0) return true;
    uint64_t space = 0, codes = 0;
    if (oggpack_read(&b, 1) == 0) {  // lengths one by one, maybe some unused
      long sparse = oggpack_read(&b, 1);
      for (long e = 0; e < entries; e++) {
        long used = sparse ? oggpack_read(&b, 1) : 1;
        if (used < 0) return true;
        if (!used) continue;
        long length = oggpack_read(&b, 5);
        if (length < 0) return true;
        addCodes(space, length + 1);
        codes++;
      }
    } else {  // runs of entries, each run one bit longer
      long length = oggpack_read(&b, 5);
      if (length < 0) return true;
      length++;
      for (long e = 0; e < entries; length++) {
        long run = oggpack_read(&b, bitsFor(entries - e));
        if (run < 0 || run > entries - e) return true;
        if (run > 0) addCodes(space, length, (uint64_t)run);
        codes += (uint64_t)run;
        e += run;
      }
    }
    long lookup = oggpack_read(&b, 4);
    if (lookup == 1 || lookup == 2) {
      oggpack_read(&b, 32);
      oggpack_read(&b, 32);
      long valueBits = oggpack_read(&b, 4) + 1;
      oggpack_read(&b, 1);
      long long values = lookup == 1 ? lookup1Values(entries, dim) : (long long)entries * dim;
      if (!skipBits(&b, values * valueBits)) return true;
    } else if (lookup != 0) {
      return true;
    }
    // Judged only now that the codebook was read to its end: a misread
    // one shows in the next sync pattern, and the file is left alone.
    bool complete = codes <= 1 || space == kWhole;
    if (!complete && (k + 1 == books || oggpack_look(&b, 24) == kSync)) return false;
  }
  return true;
}

} // namespace

bool vorbisSetupsSafe(const uint8_t *data, size_t size) {
  if (!data || size == 0 || size > 0x7FFFFFFF) return true;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char *buffer = ogg_sync_buffer(&sync, (long)size);
  if (!buffer) {
    ogg_sync_clear(&sync);
    return true;
  }
  memcpy(buffer, data, size);
  ogg_sync_wrote(&sync, (long)size);

  struct Stream {
    ogg_stream_state state;
    int packets;
  };
  std::map<int, Stream> streams;  // those whose setup header is still to come
  bool safe = true;
  ogg_page page;
  int got;
  while (safe && (got = ogg_sync_pageout(&sync, &page)) != 0) {
    if (got < 0) continue;  // bytes skipped to find the next page
    int serial = ogg_page_serialno(&page);
    if (ogg_page_bos(&page) && !streams.count(serial)) {
      Stream &s = streams[serial];
      ogg_stream_init(&s.state, serial);
      s.packets = 0;
    }
    auto it = streams.find(serial);
    if (it == streams.end()) continue;
    Stream &s = it->second;
    ogg_stream_pagein(&s.state, &page);
    ogg_packet packet;
    bool read = false;
    while (!read && ogg_stream_packetout(&s.state, &packet) == 1)
      if (++s.packets == 3) {
        safe = setupSafe(packet);
        read = true;
      }
    if (read) {
      ogg_stream_clear(&s.state);
      streams.erase(it);
    }
  }
  for (auto &entry : streams) ogg_stream_clear(&entry.second.state);
  ogg_sync_clear(&sync);
  return safe;
}

bool vorbisFileSetupsSafe(const char *path) {
  uint32_t size = 0;
  uint8_t *bytes = readWholeFile(path, &size);
  if (!bytes) return true;  // the decoder reports it
  bool safe = vorbisSetupsSafe(bytes, size);
  free(bytes);
  return safe;
}

} // namespace snd
