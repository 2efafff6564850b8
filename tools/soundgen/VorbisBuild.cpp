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

// Short blocks of 256, long as the shape says; only short ones are used.
Bytes identification(const VorbisShape &shape) {
  oggpack_buffer b;
  oggpack_writeinit(&b);
  text(b, 1);
  oggpack_write(&b, 0, 32);      // version
  oggpack_write(&b, (unsigned long)shape.channels, 8);
  oggpack_write(&b, 44100, 32);  // rate
  for (int i = 0; i < 3; i++) oggpack_write(&b, 0, 32);  // bit rates
  oggpack_write(&b, 8, 4);
  oggpack_write(&b, (unsigned long)shape.longBlockBits, 4);
  oggpack_write(&b, 1, 1);
  return bytesOf(b);
}

// `count` comments of `length` bytes each ("A=AAA..."; 0: empty ones).
// Every field is whole bytes, so the bytes are written directly: the bit
// packer grows its buffer 256 bytes at a time, and under AddressSanitizer
// (whose realloc always copies) a million comments took minutes.
Bytes comments(long count, long length) {
  Bytes out = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  auto le32 = [&out](unsigned long v) {
    for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
  };
  out.reserve(out.size() + 9 + (size_t)count * (4 + (size_t)length));
  le32(0);  // vendor, empty
  le32((unsigned long)count);
  for (long c = 0; c < count; c++) {
    le32((unsigned long)length);
    for (long i = 0; i < length; i++) out.push_back(i == 1 ? '=' : 'A');
  }
  out.push_back(1);  // framing bit
  return out;
}

Bytes setup(const std::vector<long> &books, const VorbisShape &shape) {
  oggpack_buffer b;
  oggpack_writeinit(&b);
  text(b, 5);
  oggpack_write(&b, books.size() - 1, 8);
  for (const long &entries : books) {
    oggpack_write(&b, 0x564342, 24);
    oggpack_write(&b, 1, 16);  // dimensions
    oggpack_write(&b, (unsigned long)entries, 24);
    oggpack_write(&b, 1, 1);   // ordered: one run of codes, all of one length
    int length = bitsFor(entries) - 1;
    oggpack_write(&b, (unsigned long)(length > 0 ? length - 1 : 0), 5);
    oggpack_write(&b, (unsigned long)entries, bitsFor(entries));
    if (shape.floor0Order > 0 && &entries == &books.back()) {
      // Floor 0 reads only books with vectors: one value each, all 0.
      oggpack_write(&b, 1, 4);
      oggpack_write(&b, 0, 32);  // least value
      oggpack_write(&b, 0, 32);  // step
      oggpack_write(&b, 0, 4);   // values of one bit
      oggpack_write(&b, 0, 1);
      for (long i = 0; i < entries; i++) oggpack_write(&b, 0, 1);
    } else {
      oggpack_write(&b, 0, 4);   // no vectors
    }
  }
  oggpack_write(&b, 0, 6);   // one time-domain transform
  oggpack_write(&b, 0, 16);
  oggpack_write(&b, 0, 6);   // one floor
  if (shape.floor0Order > 0) {
    oggpack_write(&b, 0, 16);  // of type 0: an amplitude of 0 in every packet leaves it unused
    oggpack_write(&b, (unsigned long)shape.floor0Order, 8);
    oggpack_write(&b, 44100, 16);  // rate
    oggpack_write(&b, 256, 16);    // bark map size
    oggpack_write(&b, 6, 6);       // amplitude bits
    oggpack_write(&b, 100, 8);     // amplitude offset
    oggpack_write(&b, 0, 4);       // one book: the last, with vectors
    oggpack_write(&b, (unsigned long)(books.size() - 1), 8);
  } else {
    oggpack_write(&b, 1, 16);  // of type 1, without partitions
    oggpack_write(&b, 0, 5);
    oggpack_write(&b, 1, 2);   // multiplier 2
    oggpack_write(&b, 8, 4);   // range bits
  }
  oggpack_write(&b, 0, 6);   // one residue, of type 0
  oggpack_write(&b, 0, 16);
  oggpack_write(&b, 0, 24);
  oggpack_write(&b, (unsigned long)shape.residueEnd, 24);
  oggpack_write(&b, (unsigned long)(shape.partitionSize - 1), 24);
  oggpack_write(&b, (unsigned long)(shape.classifications - 1), 6);
  oggpack_write(&b, 0, 8);   // its class book: book 0
  long cutBytes = -1;
  for (int c = 0; c < shape.classifications; c++) {
    if (shape.cascadeCut < 0) {
      oggpack_write(&b, 0, 3);   // no cascade
      oggpack_write(&b, 0, 1);
      continue;
    }
    oggpack_write(&b, 1, 3);   // a cascade whose high bits follow
    oggpack_write(&b, 1, 1);
    long flagEnd = oggpack_bits(&b);
    if (cutBytes < 0 && (8 - flagEnd % 8) % 8 == shape.cascadeCut) cutBytes = (flagEnd + 7) / 8;
    oggpack_write(&b, 0, 5);
  }
  if (cutBytes >= 0) {
    Bytes cut = bytesOf(b);
    cut.resize((size_t)cutBytes);
    return cut;
  }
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

Bytes assemble(Bytes notes, Bytes books, int packets, int serial, const VorbisShape &shape = VorbisShape()) {
  Bytes out, id = identification(shape);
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
  return assemble(comments(0, 0), setup(bookEntries, VorbisShape()), packets, serial);
}

Bytes vorbisWithComments(long count, long length, int packets) {
  return assemble(comments(count, length), setup({16, 16}, VorbisShape()), packets, 0x434F);
}

Bytes vorbisWithShape(const VorbisShape &shape, int packets) {
  // The residue's class book has an entry for each classification.
  long classBook = 16;
  while (classBook < shape.classifications) classBook *= 2;
  return assemble(comments(0, 0), setup({classBook, 16, 16}, shape), packets, 0x5348, shape);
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

Bytes multiplexed(const Bytes &vorbis, size_t otherPageBytes) {
  ogg_stream_state other;
  ogg_stream_init(&other, 0x4F54);
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  memcpy(ogg_sync_buffer(&sync, (long)vorbis.size()), vorbis.data(), vorbis.size());
  ogg_sync_wrote(&sync, (long)vorbis.size());
  Bytes out, head(8, 0x5A), chunk(otherPageBytes, 0x5A);
  ogg_page page, otherPage;
  long number = 0;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    append(out, page);
    // The other stream's first page, a small one, follows the Vorbis
    // stream's, before any other page, as first pages must.
    packetIn(other, number == 0 ? head : chunk, number, number == 0, false, number);
    while (ogg_stream_flush(&other, &otherPage)) append(out, otherPage);
    number++;
  }
  ogg_sync_clear(&sync);
  ogg_stream_clear(&other);
  return out;
}

} // namespace soundgen
