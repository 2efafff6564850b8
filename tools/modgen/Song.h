#ifndef MODGEN_SONG_H
#define MODGEN_SONG_H

// A tracker song as the module writers see it, independent of any file
// format: synthesised 8-bit samples, patterns of cells, an order list.
// Notes are counted in semitones from the note at which a sample plays at
// its own rate (kBaseRate); each writer turns them into its format's notes.

#include <cstdint>
#include <string>
#include <vector>

namespace modgen {

// Every sample is made for this rate at its base note.
const uint32_t kBaseRate = 8363;
// Row counts are kept within what the four formats share.
const int kMaxRows = 64;
// Speed (ticks per row) and tempo that every format starts with by
// default, so that a song plays alike in all four.
const int kSpeed = 6;
const int kTempo = 125;

struct Sample {
  std::string name;
  std::vector<int8_t> data;  // even length (the oldest format counts in words)
  uint32_t loopStart = 0;    // in samples
  uint32_t loopLength = 0;   // 0: plays once
  uint8_t volume = 64;       // 0..64
};

// fxLoop: a pattern loop on the cell's channel; param 0 marks where it
// starts, 1..15 plays back to there that many times. fxPortaUp: the pitch
// slides up by param every tick but the first.
enum Effect : uint8_t { fxNone = 0, fxSpeed, fxBreak, fxLoop, fxPortaUp };

struct Cell {
  enum : uint8_t { none = 0, play = 1, off = 2 };
  uint8_t noteKind = none;
  int8_t note = 0;        // semitones from the base note, -12..23 (more in
                          // hostile songs, for the formats that reach it)
  uint8_t sample = 0;     // 1-based, 0: none
  int8_t volume = -1;     // 0..64, -1: none
  Effect effect = fxNone;
  uint8_t param = 0;
};

struct Pattern {
  int rows = kMaxRows;
  std::vector<Cell> cells;  // rows x channels
  Cell &at(int row, int channel, int channels) { return cells[(size_t)row * channels + channel]; }
  const Cell &at(int row, int channel, int channels) const { return cells[(size_t)row * channels + channel]; }
};

struct Song {
  std::string name;
  int channels = 4;
  std::vector<Sample> samples;
  std::vector<Pattern> patterns;
  std::vector<uint8_t> orders;
};

// The instruments, synthesised: 1 pulse lead, 2 triangle bass, 3 noise
// drum, 4 bell.
std::vector<Sample> instruments();

// About one second of music that then ends (its order list runs out).
Song jingle();
// About fifteen seconds of music for the example, looping back to its start.
Song tune();
// A small song that a player must not walk through before it plays: on
// each channel a pattern loop of fifteen turns nests inside the one of the
// channel before, at the slowest speed, so that a run-through from start
// to end would last for years. It sounds from its first row.
Song loopMaze(bool slowestSpeedIs31);
// The pitch driven as high as it goes: `note` semitones above the base
// note on every channel, sliding up by the largest step on every row.
Song portamentoClimb(int note);
// Every one of `channels` channels plays the same sample whose loop is a
// single sample long, held for the whole song.
Song oneSampleLoops(int channels);
} // namespace modgen

#endif
