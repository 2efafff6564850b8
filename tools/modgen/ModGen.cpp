// The module set, and what the formats share.

#include "ModGen.h"

#include "Layout.h"

namespace modgen {

// Pads a pattern shorter than 64 rows with empty cells and ends it with a pattern break on its
// last own row. The break goes on the first channel whose cell there is wholly empty, else on the
// first one with no effect; if every channel there has an effect, no break is added. In the 8-row
// jingle, row 7 holds the lead's note-off on channel 0, so channel 1 gets the break.
Pattern fullLength(const Pattern &p, int channels) {
  if (p.rows >= kMaxRows) return p;
  Pattern full = p;
  full.rows = kMaxRows;
  full.cells.resize((size_t)kMaxRows * channels, Cell());
  // The break goes into an empty cell where there is one, so that no
  // format has to drop anything for it.
  int last = p.rows - 1, chosen = -1;
  for (int ch = 0; ch < channels && chosen < 0; ch++) {
    const Cell &c = full.at(last, ch, channels);
    if (c.noteKind == Cell::none && c.volume < 0 && c.effect == fxNone) chosen = ch;
  }
  for (int ch = 0; ch < channels && chosen < 0; ch++)
    if (full.at(last, ch, channels).effect == fxNone) chosen = ch;
  if (chosen >= 0) {
    full.at(last, chosen, channels).effect = fxBreak;
    full.at(last, chosen, channels).param = 0;
  }
  return full;
}

std::vector<uint8_t> write(const Song &song, Format format) {
  switch (format) {
  case Format::it: return writeIt(song);
  case Format::xm: return writeXm(song);
  case Format::s3m: return writeS3m(song);
  case Format::mod: return writeMod(song);
  }
  return {};
}

bool setInitialTempo(std::vector<uint8_t> &b, Format format, int speed, int tempo) {
  size_t at = format == Format::it ? 0x32 : format == Format::xm ? 76 : format == Format::s3m ? 0x31 : 0;
  size_t step = format == Format::xm ? 2 : 1;
  // Zero stands for MOD, which has no such fields.
  if (!at || b.size() < at + 2 * step) return false;
  b[at] = (uint8_t)speed;
  b[at + step] = (uint8_t)tempo;
  // XM keeps speed and tempo as 16-bit little-endian words at 76 and 78, so their high bytes are
  // cleared.
  if (step == 2) b[at + 1] = b[at + 3] = 0;
  return true;
}

std::vector<ModuleFile> moduleSet() {
  Song j = jingle();
  return {
      {"jingle.it", Format::it, true, writeIt(j)},
      {"jingle.xm", Format::xm, true, writeXm(j)},
      {"jingle.s3m", Format::s3m, true, writeS3m(j)},
      {"jingle.mod", Format::mod, true, writeMod(j)},
      {"impulse_named.xm", Format::it, true, writeIt(j)},
      {"tune.xm", Format::xm, false, writeXm(tune())},
  };
}

} // namespace modgen
