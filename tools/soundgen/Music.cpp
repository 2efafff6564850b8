// The music piece: twelve bars in A minor at 120 beats a minute and a held
// last chord (27 s): a soft pad, a bass line, a plucked arpeggio moving
// between the sides and a small drum kit. Everything is computed from fixed numbers (the noise too),
// so the same program makes the same samples every time.

#include <cmath>
#include <cstdint>

#include "SoundGen.h"

namespace soundgen {

namespace {

const double kPi = 3.14159265358979323846;
const double kBeat = 0.5; // seconds
const int kBars = 12;

// Interleaved stereo being written.
struct Track {
  std::vector<float> s;
  size_t frames() const { return s.size() / 2; }
  void add(size_t frame, double left, double right) {
    if (frame >= frames()) return;
    s[2 * frame] += (float)left;
    s[2 * frame + 1] += (float)right;
  }
};

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A note with attack, exponential decay and a short release so it never
// clicks, placed in the stereo field by pan (-1 left .. 1 right).
void note(Track &t, double start, double length, int midi, double gain, double pan, double decay,
          int harmonics, double brightness) {
  size_t from = (size_t)(start * kRate), n = (size_t)(length * kRate);
  double hz = midiHz(midi), lg = gain * std::sqrt((1 - pan) / 2), rg = gain * std::sqrt((1 + pan) / 2);
  size_t release = (size_t)(0.03 * kRate);
  for (size_t i = 0; i < n; i++) {
    double time = (double)i / kRate;
    double env = (time < 0.01 ? time / 0.01 : 1.0) * std::exp(-time / decay);
    if (n - i < release) env *= (double)(n - i) / release;
    double v = 0, amp = 1;
    for (int h = 1; h <= harmonics; h++, amp *= brightness) v += amp * std::sin(2 * kPi * hz * h * time) / h;
    t.add(from + i, lg * v * env, rg * v * env);
  }
}

// A fixed pseudo-random sequence for the noise of the drums.
struct Noise {
  uint32_t state = 0x51564C4Du;
  double next() {
    state = state * 1664525u + 1013904223u;
    return (double)(state >> 8) / (double)(1u << 23) - 1.0;
  }
};

void kick(Track &t, double start) {
  size_t from = (size_t)(start * kRate);
  double phase = 0;
  for (size_t i = 0; i < (size_t)(0.25 * kRate); i++) {
    double time = (double)i / kRate;
    phase += 2 * kPi * (50 + 90 * std::exp(-time / 0.03)) / kRate;
    double v = 0.45 * std::sin(phase) * std::exp(-time / 0.08);
    t.add(from + i, v, v);
  }
}

void hat(Track &t, Noise &noise, double start, double gain) {
  size_t from = (size_t)(start * kRate);
  double last = 0;
  for (size_t i = 0; i < (size_t)(0.05 * kRate); i++) {
    double time = (double)i / kRate, white = noise.next();
    double v = gain * (white - last) * std::exp(-time / 0.012); // a first difference: bright
    last = white;
    t.add(from + i, v * 0.8, v);
  }
}

void snare(Track &t, Noise &noise, double start) {
  size_t from = (size_t)(start * kRate);
  for (size_t i = 0; i < (size_t)(0.18 * kRate); i++) {
    double time = (double)i / kRate;
    double v = (0.16 * noise.next() + 0.12 * std::sin(2 * kPi * 185 * time)) * std::exp(-time / 0.05);
    t.add(from + i, v, v * 0.9);
  }
}

} // namespace

std::vector<float> synthMusic() {
  Track t;
  t.s.assign(2 * (size_t)((kBars * 4 * kBeat + 3.0) * kRate), 0.0f);
  // Am F C G: root and the chord tones above it.
  const int roots[4] = {57, 53, 60, 55};
  const int chords[4][3] = {{57, 60, 64}, {57, 60, 65}, {60, 64, 67}, {59, 62, 67}};
  Noise noise;
  for (int bar = 0; bar < kBars; bar++) {
    int c = bar % 4;
    double at = bar * 4 * kBeat;
    bool last = bar == kBars - 1;
    // Pad: the whole bar, soft and wide.
    for (int k = 0; k < 3; k++)
      note(t, at, last ? 5.0 : 4 * kBeat, chords[c][k], 0.07, (k - 1) * 0.6, last ? 1.6 : 3.0, 4, 0.5);
    if (bar == 0) continue; // the first bar is the pad alone
    // Bass: root on each beat, the octave on the off-beat.
    for (int b = 0; b < 4 && !(last && b > 0); b++) {
      note(t, at + b * kBeat, 0.45, roots[c] - 24, 0.22, 0, 0.25, 3, 0.4);
      if (!last) note(t, at + (b + 0.5) * kBeat, 0.2, roots[c] - 12, 0.12, 0, 0.1, 3, 0.4);
    }
    if (last) {
      note(t, at, 3.0, roots[c] - 24, 0.22, 0, 1.0, 3, 0.4);
      kick(t, at);
      continue;
    }
    // Arpeggio from bar 2: eighth notes up through the chord, side to side.
    if (bar >= 2) {
      const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int e = 0; e < 8; e++) {
        int midi = chords[c][pattern[e]] + 12 + (e == 5 && bar >= 6 ? 12 : 0);
        note(t, at + e * kBeat / 2, 0.3, midi, 0.09, e % 2 ? 0.5 : -0.5, 0.12, 5, 0.55);
      }
    }
    // Drums from bar 4.
    if (bar >= 4) {
      for (int b = 0; b < 4; b++) {
        if (b % 2 == 0) kick(t, at + b * kBeat);
        else snare(t, noise, at + b * kBeat);
        hat(t, noise, at + b * kBeat, 0.08);
        hat(t, noise, at + (b + 0.5) * kBeat, 0.05);
      }
    }
  }
  return t.s;
}

std::vector<uint8_t> makeMusic() { return encodeOgg(synthMusic(), 2, 0x51564D00, 0.3f, "Quarvel theme"); }

} // namespace soundgen
