#ifndef STREAMFIXTURES_H
#define STREAMFIXTURES_H

// A short stereo Ogg Vorbis stream made for the stream tests, its PCM as
// vorbisfile decodes it, and what the mixer plays of it.

#include <vorbis/vorbisfile.h>

#include <cmath>

#include "SoundFixtures.h"
#include "SoundGen.h"
#include "sound/MemorySource.h"

namespace soundtest {

// Frames in one 4096-byte buffer of 16-bit stereo.
const int kBufferFrames = 1024;

// Two tones, a different one on each side, with no silence anywhere:
// `seconds` long, never a whole number of buffers.
inline std::vector<uint8_t> makeStream(double seconds, int serial = 0x5354) {
  size_t frames = (size_t)(seconds * soundgen::kRate) | 1;
  std::vector<float> pcm(2 * frames);
  for (size_t i = 0; i < frames; i++) {
    double t = (double)i / soundgen::kRate;
    pcm[2 * i] = (float)(0.4 * std::sin(2 * M_PI * 440 * t) + 0.1);
    pcm[2 * i + 1] = (float)(0.3 * std::sin(2 * M_PI * 660 * t) - 0.1);
  }
  return soundgen::encodeOgg(pcm, 2, serial, 0.4f, "test stream");
}

// vorbisfile reading a byte vector, for the reference decodes.
struct VectorSource {
  const std::vector<uint8_t> *bytes;
  uint32_t pos = 0;
  static size_t read(void *d, size_t s, size_t n, void *src) {
    VectorSource *v = (VectorSource *)src;
    return (size_t)snd::memoryRead(v->bytes->data(), (uint32_t)v->bytes->size(), v->pos, d, s, n);
  }
  static int seek(void *src, ogg_int64_t o, int w) {
    VectorSource *v = (VectorSource *)src;
    return snd::memorySeek((uint32_t)v->bytes->size(), v->pos, o, w);
  }
  static long tell(void *src) { return (long)((VectorSource *)src)->pos; }
};

// What ov_read gives, host order, interleaved; the frame at which the first
// decoding error came goes to *errorAt (-1 when none did).
inline std::vector<int16_t> decodeAll(const std::vector<uint8_t> &bytes, long *errorAt = nullptr) {
  VectorSource src{&bytes};
  ov_callbacks cb = {VectorSource::read, VectorSource::seek, nullptr, VectorSource::tell};
  OggVorbis_File vf;
  std::vector<int16_t> out;
  if (errorAt) *errorAt = -1;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) return out;
  char chunk[4096];
  int section = 0;
  for (;;) {
    long n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section);
    if (n < 0) {
      if (errorAt && *errorAt < 0) *errorAt = (long)out.size() / 2;
      continue;
    }
    if (n == 0) break;
    const int16_t *s = (const int16_t *)chunk;
    out.insert(out.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  return out;
}

// The mixed output of a stream at level 255 on both sides: `pcm` from frame
// `from`, `frames` frames, zeros before its start and past its end.
inline std::vector<int16_t> heard(const std::vector<int16_t> &pcm, long from, long frames) {
  std::vector<int16_t> out(2 * (size_t)frames, 0);
  for (long f = 0; f < frames && (from + f) * 2 < (long)pcm.size(); f++) {
    if (from + f < 0) continue;
    for (int side = 0; side < 2; side++) out[2 * f + side] = (int16_t)atLevel(pcm[2 * (from + f) + side], 255);
  }
  return out;
}

// The first frame where two renderings differ, or -1.
inline long firstDifference(const std::vector<int16_t> &a, const std::vector<int16_t> &b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; i++)
    if (a[i] != b[i]) return (long)i / 2;
  return a.size() == b.size() ? -1 : (long)n / 2;
}

// Buffers a stream of `frames` frames fills, the one with its end included.
inline long buffersFor(long frames) { return frames / kBufferFrames + 1; }

} // namespace soundtest

#endif
