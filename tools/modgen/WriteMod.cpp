// Protracker modules ("M.K."): four channels, 31 samples, 64-row patterns,
// notes as Amiga periods. There is no volume column: a volume becomes the
// set-volume effect where the cell has no other effect.

#include "Bytes.h"
#include "Layout.h"
#include "ModGen.h"

namespace modgen {

namespace {

// Periods of three octaves, C-1 to B-3, without finetune; the base note
// (where a sample plays at its own rate) is C-2, period 428.
const uint16_t kPeriods[36] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

void writeCell(Bytes &out, const Cell &c) {
  uint32_t period = 0;
  if (c.noteKind == Cell::play && c.note >= -12 && c.note < 24) period = kPeriods[c.note + 12];
  uint32_t effect = 0, param = 0;
  if (c.effect == fxSpeed) effect = 0x0F, param = c.param;
  else if (c.effect == fxBreak) effect = 0x0D, param = c.param;
  else if (c.effect == fxLoop) effect = 0x0E, param = 0x60 | (c.param & 15);
  else if (c.effect == fxPortaUp) effect = 0x01, param = c.param;
  else if (c.noteKind == Cell::off) effect = 0x0C, param = 0;  // no note-off: silence it
  else if (c.volume >= 0) effect = 0x0C, param = (uint32_t)c.volume;
  out.u8((c.sample & 0xF0) | (period >> 8));
  out.u8(period & 0xFF);
  out.u8(((uint32_t)(c.sample & 0x0F) << 4) | effect);
  out.u8(param);
}

} // namespace

std::vector<uint8_t> writeMod(const Song &song) {
  Bytes out;
  out.text(song.name, 20);
  for (size_t i = 0; i < 31; i++) {
    if (i < song.samples.size()) {
      const Sample &s = song.samples[i];
      out.text(s.name, 22);
      out.be16((uint32_t)s.data.size() / 2);
      out.u8(0);  // finetune
      out.u8(s.volume);
      out.be16(s.loopLength ? s.loopStart / 2 : 0);
      out.be16(s.loopLength ? s.loopLength / 2 : 1);
    } else {
      out.zeros(22 + 2 + 1 + 1 + 2);
      out.be16(1);
    }
  }
  out.u8((uint32_t)song.orders.size());
  out.u8(127);
  int patterns = 0;
  for (int i = 0; i < 128; i++) {
    uint8_t o = i < (int)song.orders.size() ? song.orders[i] : 0;
    out.u8(o);
    if (i < (int)song.orders.size() && o + 1 > patterns) patterns = o + 1;
  }
  out.tag("M.K.");
  for (int i = 0; i < patterns; i++) {
    Pattern p = fullLength(song.patterns[i], song.channels);
    for (int row = 0; row < p.rows; row++)
      for (int ch = 0; ch < 4; ch++) writeCell(out, ch < song.channels ? p.at(row, ch, song.channels) : Cell());
  }
  for (const Sample &s : song.samples)
    for (int8_t v : s.data) out.u8((uint8_t)v);
  return out.b;
}

} // namespace modgen
