// FastTracker 2 modules: one instrument per sample, no envelopes.

#include "Bytes.h"
#include "ModGen.h"

namespace modgen {

namespace {

// The note at which a sample plays at its own rate: C-4.
const int kBaseNote = 49;
const int kNoteOff = 97;

uint8_t effectCode(Effect e) {
  return e == fxSpeed ? 0x0F : e == fxBreak ? 0x0D : e == fxLoop ? 0x0E : e == fxPortaUp ? 0x01 : 0;
}
uint8_t param(const Cell &c) { return c.effect == fxLoop ? (uint8_t)(0x60 | (c.param & 15)) : c.param; }

void packPattern(Bytes &out, const Pattern &p, int channels) {
  Bytes data;
  for (int row = 0; row < p.rows; row++) {
    for (int ch = 0; ch < channels; ch++) {
      const Cell &c = p.at(row, ch, channels);
      // Packed: a flag byte says which of the five fields follow.
      uint8_t flags = 0x80;
      if (c.noteKind != Cell::none) flags |= 1;
      if (c.sample) flags |= 2;
      if (c.volume >= 0) flags |= 4;
      if (c.effect != fxNone) flags |= 8 | 16;
      data.u8(flags);
      if (flags & 1) data.u8(c.noteKind == Cell::off ? kNoteOff : (uint32_t)(kBaseNote + c.note));
      if (flags & 2) data.u8(c.sample);
      if (flags & 4) data.u8(0x10 + (uint32_t)c.volume);
      if (flags & 8) data.u8(effectCode(c.effect));
      if (flags & 16) data.u8(param(c));
    }
  }
  out.le32(9);  // pattern header length
  out.u8(0);    // packing type
  out.le16((uint32_t)p.rows);
  out.le16((uint32_t)data.size());
  out.b.insert(out.b.end(), data.b.begin(), data.b.end());
}

void writeInstrument(Bytes &out, const Sample &s) {
  size_t start = out.size();
  out.le32(263);  // instrument header size
  out.text(s.name, 22);
  out.u8(0);
  out.le16(1);    // one sample
  out.le32(40);   // sample header size
  out.zeros(96);  // every note plays sample 0
  out.zeros(48 + 48);  // envelopes, unused
  out.zeros(2 + 6 + 2 + 4);  // point counts, sustain and loop points, types, vibrato
  out.le16(0);    // fadeout
  out.zeros(263 - (out.size() - start));

  out.le32((uint32_t)s.data.size());
  out.le32(s.loopStart);
  out.le32(s.loopLength);
  out.u8(s.volume);
  out.u8(0);                          // finetune
  out.u8(s.loopLength ? 1 : 0);       // forward loop, 8-bit
  out.u8(128);                        // pan: centre
  out.u8(0);                          // relative note
  out.u8(0);
  out.text(s.name, 22);
  // Stored as differences from the previous sample.
  int8_t previous = 0;
  for (int8_t v : s.data) {
    out.u8((uint8_t)(int8_t)(v - previous));
    previous = v;
  }
}

} // namespace

std::vector<uint8_t> writeXm(const Song &song) {
  Bytes out;
  out.tag("Extended Module: ");
  out.text(song.name, 20);
  out.u8(0x1A);
  out.text("Quarvel modgen", 20);
  out.le16(0x0104);
  out.le32(276);  // header size, counted from here
  out.le16((uint32_t)song.orders.size());
  out.le16(0);    // restart position
  out.le16((uint32_t)song.channels);
  out.le16((uint32_t)song.patterns.size());
  out.le16((uint32_t)song.samples.size());
  out.le16(1);    // linear frequencies
  out.le16(kSpeed);
  out.le16(kTempo);
  for (int i = 0; i < 256; i++) out.u8(i < (int)song.orders.size() ? song.orders[i] : 0);
  for (const Pattern &p : song.patterns) packPattern(out, p, song.channels);
  for (const Sample &s : song.samples) writeInstrument(out, s);
  return out.b;
}

} // namespace modgen
