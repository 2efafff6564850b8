#include "VorbisBuild.h"

#include <ogg/ogg.h>

#include <cstring>

namespace soundgen {

namespace {

typedef std::vector<uint8_t> Bytes;

int bitsFor(long v) {
  int n = 0;
  while (v > 0) {
    n++;
    v >>= 1;
  }
  return n;
}

void text(oggpack_buffer &b, int type) {
  oggpack_write(&b, (unsigned long)type, 8);
  for (const char *c = "vorbis"; *c; c++) oggpack_write(&b, (unsigned long)*c, 8);
}

Bytes bytesOf(oggpack_buffer &b) {
  Bytes out(oggpack_get_buffer(&b), oggpack_get_buffer(&b) + oggpack_bytes(&b));
  oggpack_writeclear(&b);
  return out;
}

// Short blocks of 256, long of 2048; only short ones are used.
Bytes identification() {
  oggpack_buffer b;
  oggpack_writeinit(&b);
  text(b, 1);
  oggpack_write(&b, 0, 32);      // version
  oggpack_write(&b, 1, 8);       // channels
  oggpack_write(&b, 44100, 32);  // rate
  for (int i = 0; i < 3; i++) oggpack_write(&b, 0, 32);  // bit rates
  oggpack_write(&b, 8, 4);
  oggpack_write(&b, 11, 4);
  oggpack_write(&b, 1, 1);
  return bytesOf(b);
}

// `count` comments of `length` bytes each ("A=AAA..."; 0: empty ones).
// Every field falls on a whole byte, so the packet is written byte by byte:
// libogg's writer grows its buffer 256 bytes at a time, which for a header
// of many megabytes copies it over and over.
Bytes comments(long count, long length) {
  Bytes out = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  auto word = [&out](unsigned long v) {
    for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
  };
  word(0);  // vendor, empty
  word((unsigned long)count);
  out.reserve(out.size() + (size_t)count * (size_t)(4 + length) + 1);
  for (long c = 0; c < count; c++) {
    word((unsigned long)length);
    for (long i = 0; i < length; i++) out.push_back(i == 1 ? '=' : 'A');
  }
  out.push_back(1);  // framing bit
  return out;
}

Bytes setup(const std::vector<long> &books) {
  oggpack_buffer b;
  oggpack_writeinit(&b);
  text(b, 5);
  oggpack_write(&b, books.size() - 1, 8);
  for (long entries : books) {
    oggpack_write(&b, 0x564342, 24);
    oggpack_write(&b, 1, 16);  // dimensions
    oggpack_write(&b, (unsigned long)entries, 24);
    oggpack_write(&b, 1, 1);   // ordered: one run of codes, all of one length
    int length = bitsFor(entries) - 1;
    oggpack_write(&b, (unsigned long)(length > 0 ? length - 1 : 0), 5);
    oggpack_write(&b, (unsigned long)entries, bitsFor(entries));
    oggpack_write(&b, 0, 4);   // no vectors
  }
  oggpack_write(&b, 0, 6);   // one time-domain transform
  oggpack_write(&b, 0, 16);
  oggpack_write(&b, 0, 6);   // one floor, of type 1, without partitions
  oggpack_write(&b, 1, 16);
  oggpack_write(&b, 0, 5);
  oggpack_write(&b, 1, 2);   // multiplier 2
  oggpack_write(&b, 8, 4);   // range bits
  oggpack_write(&b, 0, 6);   // one residue, of type 0, with one partition class
  oggpack_write(&b, 0, 16);
  oggpack_write(&b, 0, 24);
  oggpack_write(&b, 0, 24);
  oggpack_write(&b, 0, 24);
  oggpack_write(&b, 0, 6);
  oggpack_write(&b, 0, 8);   // its class book: book 0
  oggpack_write(&b, 0, 3);   // no cascade
  oggpack_write(&b, 0, 1);
  oggpack_write(&b, 0, 6);   // one mapping, of type 0: one submap, no coupling
  oggpack_write(&b, 0, 16);
  oggpack_write(&b, 0, 1);
  oggpack_write(&b, 0, 1);
  oggpack_write(&b, 0, 2);
  oggpack_write(&b, 0, 8);
  oggpack_write(&b, 0, 8);
  oggpack_write(&b, 0, 8);
  oggpack_write(&b, 0, 6);   // one mode: short blocks, mapping 0
  oggpack_write(&b, 0, 1);
  oggpack_write(&b, 0, 16);
  oggpack_write(&b, 0, 16);
  oggpack_write(&b, 0, 8);
  oggpack_write(&b, 1, 1);
  return bytesOf(b);
}

void append(Bytes &out, const ogg_page &page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

void packetIn(ogg_stream_state &os, Bytes &bytes, long number, bool bos, bool eos, int64_t granule) {
  ogg_packet p;
  memset(&p, 0, sizeof p);
  p.packet = bytes.data();
  p.bytes = (long)bytes.size();
  p.b_o_s = bos;
  p.e_o_s = eos;
  p.granulepos = granule;
  p.packetno = number;
  ogg_stream_packetin(&os, &p);
}

Bytes assemble(Bytes notes, Bytes books, int packets, int serial) {
  Bytes out, id = identification();
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_page page;
  packetIn(os, id, 0, true, false, 0);
  while (ogg_stream_flush(&os, &page)) append(out, page);
  packetIn(os, notes, 1, false, false, 0);
  packetIn(os, books, 2, false, packets == 0, 0);
  while (ogg_stream_flush(&os, &page)) append(out, page);
  // An audio packet, short block, its floor unused: silence.
  Bytes silent = {0};
  for (int i = 0; i < packets; i++) {
    packetIn(os, silent, 3 + i, false, i + 1 == packets, (int64_t)i * 128);
    while (ogg_stream_pageout(&os, &page)) append(out, page);
  }
  while (ogg_stream_flush(&os, &page)) append(out, page);
  ogg_stream_clear(&os);
  return out;
}

} // namespace

Bytes vorbisWithCodebooks(const std::vector<long> &bookEntries, int packets, int serial) {
  return assemble(comments(0, 0), setup(bookEntries), packets, serial);
}

Bytes vorbisWithComments(long count, long length, int packets) {
  return assemble(comments(count, length), setup({16, 16}), packets, 0x434F);
}

Bytes oggBeginningsOnly(int count) {
  Bytes out, one = {1};
  for (int i = 0; i < count; i++) {
    ogg_stream_state os;
    ogg_stream_init(&os, 1000 + i);
    packetIn(os, one, 0, true, false, 0);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) append(out, page);
    ogg_stream_clear(&os);
  }
  return out;
}

} // namespace soundgen
