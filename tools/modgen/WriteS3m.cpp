// Scream Tracker 3 modules: 64-row patterns, unsigned 8-bit samples.

#include "Bytes.h"
#include "Layout.h"
#include "ModGen.h"

namespace modgen {

namespace {

// The note at which a sample plays at its own rate: C-4, counted from C-0.
const int kBaseNote = 48;

uint8_t command(Effect e) {
  return e == fxSpeed ? 1 : e == fxBreak ? 3 : e == fxLoop ? 19 : e == fxPortaUp ? 6 : 0;  // A, C, S, F
}
uint8_t param(const Cell &c) { return c.effect == fxLoop ? (uint8_t)(0xB0 | (c.param & 15)) : c.param; }

void packPattern(Bytes &out, const Pattern &p, int channels) {
  size_t start = out.size();
  out.le16(0);
  for (int row = 0; row < p.rows; row++) {
    for (int ch = 0; ch < channels; ch++) {
      const Cell &c = p.at(row, ch, channels);
      uint8_t what = (uint8_t)ch;
      if (c.noteKind != Cell::none || c.sample) what |= 32;
      if (c.volume >= 0) what |= 64;
      if (c.effect != fxNone) what |= 128;
      if (what == ch) continue;
      out.u8(what);
      if (what & 32) {
        int n = kBaseNote + c.note;
        out.u8(c.noteKind == Cell::off ? 254 : c.noteKind == Cell::none ? 255 : (uint32_t)((n / 12) << 4 | (n % 12)));
        out.u8(c.sample);
      }
      if (what & 64) out.u8((uint32_t)c.volume);
      if (what & 128) {
        out.u8(command(c.effect));
        out.u8(param(c));
      }
    }
    out.u8(0);
  }
  out.setLe16(start, (uint32_t)(out.size() - start));
}

} // namespace

std::vector<uint8_t> writeS3m(const Song &song) {
  Bytes out;
  out.text(song.name, 28);
  out.u8(0x1A);
  out.u8(16);  // module type
  out.zeros(2);
  // The order count is kept even; the spare entry is an end marker.
  size_t orders = song.orders.size() + 1;
  if (orders % 2) orders++;
  out.le16((uint32_t)orders);
  out.le16((uint32_t)song.samples.size());
  out.le16((uint32_t)song.patterns.size());
  out.le16(0);       // flags
  out.le16(0x1320);  // made with 3.20
  out.le16(2);       // unsigned samples
  out.tag("SCRM");
  out.u8(64);        // global volume
  out.u8(kSpeed), out.u8(kTempo);
  out.u8(0x80 | 48); // stereo, master volume
  out.u8(0);
  out.u8(0);         // no pan table
  out.zeros(8 + 2);
  for (int ch = 0; ch < 32; ch++)  // alternate sides, others unused
    out.u8(ch < song.channels ? (ch % 2 ? 8 + ch / 2 : ch / 2) : 255);
  for (size_t i = 0; i < orders; i++) out.u8(i < song.orders.size() ? song.orders[i] : 255);

  size_t sampleTable = out.size();
  out.zeros(2 * song.samples.size());
  size_t patternTable = out.size();
  out.zeros(2 * song.patterns.size());

  // Everything after the tables starts on a 16-byte paragraph.
  std::vector<size_t> dataFields;
  for (size_t i = 0; i < song.samples.size(); i++) {
    const Sample &s = song.samples[i];
    out.align(16);
    out.setLe16(sampleTable + 2 * i, (uint32_t)(out.size() / 16));
    out.u8(1);  // a sample
    out.text("", 12);
    dataFields.push_back(out.size());
    out.zeros(3);
    out.le32((uint32_t)s.data.size());
    out.le32(s.loopStart);
    out.le32(s.loopStart + s.loopLength);
    out.u8(s.volume);
    out.u8(0);
    out.u8(0);  // not packed
    out.u8(s.loopLength ? 1 : 0);
    out.le32(kBaseRate);
    out.zeros(12);
    out.text(s.name, 28);
    out.tag("SCRS");
  }
  for (size_t i = 0; i < song.patterns.size(); i++) {
    out.align(16);
    out.setLe16(patternTable + 2 * i, (uint32_t)(out.size() / 16));
    packPattern(out, fullLength(song.patterns[i], song.channels), song.channels);
  }
  for (size_t i = 0; i < song.samples.size(); i++) {
    out.align(16);
    uint32_t paragraph = (uint32_t)(out.size() / 16);
    out.b[dataFields[i]] = (uint8_t)(paragraph >> 16);
    out.setLe16(dataFields[i] + 1, paragraph & 0xFFFF);
    for (int8_t v : song.samples[i].data) out.u8((uint8_t)(v + 128));
  }
  return out.b;
}

} // namespace modgen
