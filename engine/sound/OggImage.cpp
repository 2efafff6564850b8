#include "OggImage.h"

#include <ogg/ogg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "OggPageFinder.h"
#include "VorbisCheck.h"

namespace snd {

namespace {

// Streams whose headers are still to come, side by side: a Vorbis stream,
// maybe a video and a few others. Each costs the check a stream state.
const size_t kMaxOpenStreams = 16;
// Beginnings of streams in the whole file, chained sections included: the
// decoder keeps a list of them that it searches for every page.
const int kMaxStreams = 256;
// Read in pieces of this size, whatever the file's.
const size_t kPiece = 1 << 16;

class Scanner {
public:
  Scanner() : _taker([this](ogg_page &page) { return take(page); }) {}
  ~Scanner() {
    for (auto &entry : _open) ogg_stream_clear(&entry.second.state);
    free(_image);
  }

  // False once the file is refused (see why()).
  bool feed(const uint8_t *bytes, size_t size) { return _pages.feed(bytes, size, _taker) && !_why; }

  const char *why() const { return _why; }
  bool refuse(const char *why) {
    if (!_why) _why = why;
    return false;
  }

  // The image, handed over.
  OggResult finish(OggImage &out, char *error, size_t errorSize) {
    if (!_why) _pages.finish(_taker);
    if (_why) {
      snprintf(error, errorSize, "%s", _why);
      return oggRefused;
    }
    if (_size == 0) {
      snprintf(error, errorSize, "%s", "not an Ogg Vorbis file ( oggImage ) ");
      return oggNotFound;
    }
    out.data = _image;
    out.size = (uint32_t)_size;
    _image = nullptr;
    return oggMade;
  }

private:
  struct Stream {
    ogg_stream_state state;
    int packets = 0;
    StreamShape shape;
  };

  // False once the file is refused.
  bool take(ogg_page &page) {
    takePage(page);
    return !_why;
  }

  void takePage(ogg_page &page) {
    int serial = ogg_page_serialno(&page);
    if (ogg_page_bos(&page) && !_open.count(serial)) {
      if (++_streams > kMaxStreams) {
        refuse("more streams than any Ogg file holds ( oggImage ) ");
        return;
      }
      // A stream's first page holds its first header and nothing else.
      bool vorbis = page.body_len >= 7 && page.body[0] == 1 && memcmp(page.body + 1, "vorbis", 6) == 0;
      if (!vorbis) {
        _vorbis.erase(serial);
        return;
      }
      if (_open.size() >= kMaxOpenStreams) {
        refuse("more streams side by side than any Ogg file holds ( oggImage ) ");
        return;
      }
      _vorbis.insert(serial);
      Stream &s = _open[serial];
      ogg_stream_init(&s.state, serial);
    }
    // The pages of other streams (a video, a second language) stay out: the
    // decoder would only pass over them, at every seek.
    if (!_vorbis.count(serial)) return;
    if (!keep(page.header, (size_t)page.header_len) || !keep(page.body, (size_t)page.body_len)) return;
    auto it = _open.find(serial);
    if (it == _open.end()) return;
    Stream &s = it->second;
    ogg_stream_pagein(&s.state, &page);
    ogg_packet packet;
    bool done = false;
    while (!done && ogg_stream_packetout(&s.state, &packet) == 1) {
      ++s.packets;
      if (s.packets == 1) {
        if (const char *why = checkVorbisIdentification(packet, s.shape)) refuse(why);
        done = _why != nullptr;
      } else if (s.packets == 2) {
        if (const char *why = checkVorbisComments(packet)) refuse(why);
        done = _why != nullptr;
      } else if (s.packets == 3) {
        if (const char *why = checkVorbisSetup(packet, s.shape, _totals)) refuse(why);
        done = true;
      }
    }
    if (done) {
      ogg_stream_clear(&s.state);
      _open.erase(it);
    }
  }

  bool keep(const unsigned char *bytes, size_t size) {
    if (_size + size > kMaxOggFileBytes) return refuse("file too large ( oggImage ) ");
    if (_size + size > _capacity) {
      size_t capacity = _capacity ? _capacity : kPiece;
      while (capacity < _size + size) capacity *= 2;
      uint8_t *grown = (uint8_t *)realloc(_image, capacity);
      if (!grown) return refuse("not enough memory ( oggImage ) ");
      _image = grown;
      _capacity = capacity;
    }
    memcpy(_image + _size, bytes, size);
    _size += size;
    return true;
  }

  OggPageFinder _pages;
  OggPageFinder::PageTaker _taker;
  std::map<int, Stream> _open;
  std::set<int> _vorbis;  // the serial numbers of Vorbis streams begun
  int _streams = 0;
  SetupTotals _totals;
  uint8_t *_image = nullptr;
  size_t _size = 0, _capacity = 0;
  const char *_why = nullptr;
};

OggResult fail(OggResult result, const char *why, char *error, size_t errorSize) {
  snprintf(error, errorSize, "%s", why);
  return result;
}

} // namespace

OggResult oggImageFromMemory(const uint8_t *data, size_t size, OggImage &out, char *error, size_t errorSize) {
  out = OggImage();
  if (!data || size == 0) return fail(oggNotFound, "no data ( oggImage ) ", error, errorSize);
  if (size > kMaxOggFileBytes) return fail(oggRefused, "file too large ( oggImage ) ", error, errorSize);
  Scanner scan;
  for (size_t at = 0; at < size; at += kPiece)
    if (!scan.feed(data + at, size - at < kPiece ? size - at : kPiece)) break;
  return scan.finish(out, error, errorSize);
}

OggResult oggImageFromFile(const char *path, OggImage &out, char *error, size_t errorSize) {
  out = OggImage();
  FILE *f = path ? fopen(path, "rb") : nullptr;
  if (!f) return fail(oggNotFound, "can't read file ( oggImage ) ", error, errorSize);
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  if (length < 0 || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    return fail(oggNotFound, "can't read file ( oggImage ) ", error, errorSize);
  }
  if ((uint64_t)length > kMaxOggFileBytes) {
    fclose(f);
    return fail(oggRefused, "file too large ( oggImage ) ", error, errorSize);
  }
  Scanner scan;
  uint8_t *piece = (uint8_t *)malloc(kPiece);
  bool readError = !piece;
  size_t n;
  while (piece && (n = fread(piece, 1, kPiece, f)) > 0)
    if (!scan.feed(piece, n)) break;
  if (piece && ferror(f)) readError = true;
  free(piece);
  fclose(f);
  if (readError) return fail(oggNotFound, "can't read file ( oggImage ) ", error, errorSize);
  return scan.finish(out, error, errorSize);
}

} // namespace snd
