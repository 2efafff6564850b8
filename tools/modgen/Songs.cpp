// The songs: our own notes, in C major over C, A minor, F and G.

#include "Song.h"

namespace modgen {

namespace {

// Sample numbers are 1-based and follow the order of instruments(); channel numbers are 0-based.
enum { kLead = 1, kBass = 2, kDrum = 3, kBell = 4 };
enum { chLead = 0, chBass = 1, chDrum = 2, chBell = 3 };
// Markers outside the note range, which put and line read as a note-off and as an empty row.
const int kRest = 99, kOff = 98;

Pattern emptyPattern(int rows, int channels) {
  Pattern p;
  p.rows = rows;
  p.cells.assign((size_t)rows * channels, Cell());
  return p;
}

void put(Pattern &p, int channels, int row, int channel, int note, int sample, int volume = -1) {
  Cell &c = p.at(row, channel, channels);
  // A note-off sets only the kind, leaving the cell's note, sample and volume as they were.
  if (note == kOff) {
    c.noteKind = Cell::off;
    return;
  }
  c.noteKind = Cell::play;
  c.note = (int8_t)note;
  c.sample = (uint8_t)sample;
  c.volume = (int8_t)volume;
}

// One note every `step` rows from row 0; kRest leaves the row empty.
void line(Pattern &p, int channels, int channel, int sample, int step, const std::vector<int> &notes) {
  // Note i lands on row i * step, so notes.size() * step must not pass the pattern's rows, because
  // at() does not check. For example, step 4 with {-12, -5} fills rows 0 and 4.
  for (size_t i = 0; i < notes.size(); i++)
    if (notes[i] != kRest) put(p, channels, (int)i * step, channel, notes[i], sample);
}

// Kick on the bar, snare on the half bar, every eight rows.
void drums(Pattern &p, int channels) {
  for (int row = 0; row < p.rows; row += 8) {
    put(p, channels, row, chDrum, -12, kDrum, 64);
    // A snare that would fall past the last row is skipped; an 8-row pattern gets a kick on row 0
    // and a snare on row 4.
    if (row + 4 < p.rows) put(p, channels, row + 4, chDrum, 7, kDrum, 40);
  }
}

// A song of one pattern played once through.
Song onePattern(const char *name, std::vector<Sample> samples, const Pattern &p, int channels) {
  Song s;
  s.name = name;
  s.channels = channels;
  s.samples = std::move(samples);
  s.patterns.push_back(p);
  s.orders = {0};
  return s;
}

} // namespace

Song loopMaze(bool slowestSpeedIs31) {
  const int channels = 4;
  // 64 rows: no pattern break is added for the formats of fixed length.
  Pattern p = emptyPattern(kMaxRows, channels);
  for (int ch = 0; ch < channels; ch++) {
    p.at(0, ch, channels).effect = fxLoop;
    // Every loop starts on row 0, and channel ch ends its loop on row 63 - ch, so channel 0 ends
    // on 63 and channel 3 on 60. The loops of later channels close earlier, inside those of the
    // channels before them.
    Cell &end = p.at(kMaxRows - 1 - ch, ch, channels);
    end.effect = fxLoop;
    end.param = 15;
  }
  // Notes on rows 0 and 1, before the speed change on row 2, make the song sound at once.
  put(p, channels, 0, chLead, 0, kLead, 64);
  put(p, channels, 1, chBass, -12, kBass, 64);
  Cell &speed = p.at(2, chLead, channels);
  speed.effect = fxSpeed;
  speed.param = slowestSpeedIs31 ? 31 : 255;
  return onePattern("loop maze", instruments(), p, channels);
}

Song portamentoClimb(int note) {
  const int channels = 4;
  Pattern p = emptyPattern(kMaxRows, channels);
  for (int row = 0; row < kMaxRows; row++)
    for (int ch = 0; ch < channels; ch++) {
      // A fresh note every 16 rows (0, 16, 32, 48) on each channel, while every cell carries the
      // slide.
      if (row % 16 == 0) put(p, channels, row, ch, note, kLead, 64);
      Cell &c = p.at(row, ch, channels);
      c.effect = fxPortaUp;
      c.param = 0xFF;
    }
  return onePattern("portamento climb", instruments(), p, channels);
}

Song oneSampleLoops(int channels) {
  Sample one;
  one.name = "one";
  one.data = {100, -100};
  one.loopStart = 0;
  // The data stays two bytes long to keep the even length, while the loop covers only its first
  // sample.
  one.loopLength = 1;
  // Eight rows, so that the file stays small.
  Pattern p = emptyPattern(8, channels);
  for (int ch = 0; ch < channels; ch++) put(p, channels, 0, ch, 0, 1, 64);
  return onePattern("one-sample loops", {one}, p, channels);
}

Song jingle() {
  const int channels = 4;
  Pattern p = emptyPattern(8, channels);
  line(p, channels, chLead, kLead, 1, {0, 4, 7, 12, kRest, 7, 12, kOff});
  line(p, channels, chBass, kBass, 4, {-12, -5});
  drums(p, channels);
  put(p, channels, 4, chBell, 12, kBell);
  return onePattern("quarvel jingle", instruments(), p, channels);
}

Song tune() {
  Song s;
  s.name = "quarvel tune";
  s.channels = 4;
  s.samples = instruments();
  const int rows = 32;
  const std::vector<int> bass = {-12, kRest, -3, kRest, -7, kRest, -5, kRest};

  Pattern a = emptyPattern(rows, s.channels);
  line(a, s.channels, chLead, kLead, 2, {4, 7, 12, 7, 9, 12, 16, 12, 5, 9, 12, 9, 7, 11, 14, 11});
  line(a, s.channels, chBass, kBass, 4, bass);
  drums(a, s.channels);
  put(a, s.channels, 0, chBell, 12, kBell);
  put(a, s.channels, 16, chBell, 9, kBell);

  Pattern b = emptyPattern(rows, s.channels);
  line(b, s.channels, chLead, kLead, 2, {19, 16, 12, 16, 16, 12, 9, 12, 9, 12, 17, 12, 14, 11, 7, kOff});
  line(b, s.channels, chBass, kBass, 4, bass);
  drums(b, s.channels);
  put(b, s.channels, 8, chBell, 16, kBell);
  put(b, s.channels, 24, chBell, 14, kBell);

  Pattern c = emptyPattern(rows, s.channels);
  line(c, s.channels, chLead, kLead, 2, {5, 9, 12, 9, 7, 11, 14, 17, 16, 12, 7, 4, 0, kRest, kRest, kOff});
  line(c, s.channels, chBass, kBass, 8, {-7, -5, -12, -12});
  drums(c, s.channels);
  put(c, s.channels, 16, chBell, 12, kBell);
  put(c, s.channels, 24, chBell, 0, kBell);

  s.patterns = {a, b, c};
  // The orders play patterns a, b, a, c: four patterns of 32 rows each, with a played twice.
  s.orders = {0, 1, 0, 2};
  return s;
}

} // namespace modgen
