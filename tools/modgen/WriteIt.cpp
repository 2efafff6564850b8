// Impulse Tracker modules, in sample mode (no instruments).

#include "Bytes.h"
#include "ModGen.h"

namespace modgen {

namespace {

// The note at which a sample plays at its own rate: C-5.
const int kBaseNote = 60;

uint8_t command(Effect e) {
  return e == fxSpeed ? 1 : e == fxBreak ? 3 : e == fxLoop ? 19 : e == fxPortaUp ? 6 : 0;  // A, C, S, F
}
uint8_t param(const Cell &c) { return c.effect == fxLoop ? (uint8_t)(0xB0 | (c.param & 15)) : c.param; }

void packPattern(Bytes &out, const Pattern &p, int channels) {
  Bytes data;
  for (int row = 0; row < p.rows; row++) {
    for (int ch = 0; ch < channels; ch++) {
      const Cell &c = p.at(row, ch, channels);
      uint8_t mask = 0;
      if (c.noteKind != Cell::none) mask |= 1;
      if (c.sample) mask |= 2;
      if (c.volume >= 0) mask |= 4;
      if (c.effect != fxNone) mask |= 8;
      if (!mask) continue;
      data.u8((uint32_t)(ch + 1) | 0x80);
      data.u8(mask);
      if (mask & 1) data.u8(c.noteKind == Cell::off ? 255 : (uint32_t)(kBaseNote + c.note));
      if (mask & 2) data.u8(c.sample);
      if (mask & 4) data.u8((uint32_t)c.volume);
      if (mask & 8) {
        data.u8(command(c.effect));
        data.u8(param(c));
      }
    }
    data.u8(0);
  }
  out.le16((uint32_t)data.size());
  out.le16((uint32_t)p.rows);
  out.zeros(4);
  out.b.insert(out.b.end(), data.b.begin(), data.b.end());
}

} // namespace

std::vector<uint8_t> writeIt(const Song &song) {
  Bytes out;
  out.tag("IMPM");
  out.text(song.name, 26);
  out.u8(4), out.u8(16);                       // row highlights
  out.le16((uint32_t)song.orders.size() + 1);  // with the end marker
  out.le16(0);                                 // instruments
  out.le16((uint32_t)song.samples.size());
  out.le16((uint32_t)song.patterns.size());
  out.le16(0x0214), out.le16(0x0214);          // made with / compatible with 2.14
  out.le16(1 | 8);                             // stereo, linear slides
  out.le16(0);
  out.u8(128), out.u8(48);                     // global and mixing volume
  out.u8(kSpeed), out.u8(kTempo);
  out.u8(128), out.u8(0);                      // separation, pitch wheel
  out.le16(0), out.le32(0), out.le32(0);       // no message
  for (int ch = 0; ch < 64; ch++)              // pan: alternate sides, others off
    out.u8(ch < song.channels ? (ch % 2 ? 44 : 20) : 32 | 128);
  for (int ch = 0; ch < 64; ch++) out.u8(64);
  for (uint8_t o : song.orders) out.u8(o);
  out.u8(255);

  size_t sampleTable = out.size();
  out.zeros(4 * song.samples.size());
  size_t patternTable = out.size();
  out.zeros(4 * song.patterns.size());

  std::vector<size_t> pointerFields;
  for (size_t i = 0; i < song.samples.size(); i++) {
    const Sample &s = song.samples[i];
    out.setLe32(sampleTable + 4 * i, (uint32_t)out.size());
    out.tag("IMPS");
    out.text("", 12);
    out.u8(0);
    out.u8(64);                                 // global volume
    out.u8(1 | (s.loopLength ? 16 : 0));        // has data, loops
    out.u8(s.volume);
    out.text(s.name, 26);
    out.u8(1);                                  // signed samples
    out.u8(0);                                  // default pan unused
    out.le32((uint32_t)s.data.size());
    out.le32(s.loopStart);
    out.le32(s.loopStart + s.loopLength);
    out.le32(kBaseRate);
    out.le32(0), out.le32(0);                   // no sustain loop
    pointerFields.push_back(out.size());
    out.le32(0);
    out.zeros(4);                               // no vibrato
  }
  for (size_t i = 0; i < song.patterns.size(); i++) {
    out.setLe32(patternTable + 4 * i, (uint32_t)out.size());
    packPattern(out, song.patterns[i], song.channels);
  }
  for (size_t i = 0; i < song.samples.size(); i++) {
    out.setLe32(pointerFields[i], (uint32_t)out.size());
    for (int8_t v : song.samples[i].data) out.u8((uint8_t)v);
  }
  return out.b;
}

} // namespace modgen
