// Sample loads from a file (WAVE or Ogg Vorbis, by SAMPLE_SUFFIX): the
// parser or decoder, the sound header, then a play mixed in pull mode.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzFiles.h"
#include "KAudio.h"
#include "sound/SoundOutput.h"

namespace {

// Ogg pages carry a checksum that almost every mutation breaks, and a page
// that fails it never reaches the decoder: the checksums are made right
// again first, so the fuzzer explores Vorbis rather than the page reader.
uint32_t oggCrc(const uint8_t *p, size_t n) {
  static uint32_t table[256];
  if (!table[1])
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; k++) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
      table[i] = r;
    }
  uint32_t crc = 0;
  for (size_t i = 0; i < n; i++) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
  return crc;
}

void repairOggChecksums(std::vector<uint8_t> &b) {
  size_t p = 0;
  while (p + 27 <= b.size() && memcmp(&b[p], "OggS", 4) == 0) {
    size_t segments = b[p + 26], length = 27 + segments;
    if (p + length > b.size()) return;
    for (size_t i = 0; i < segments; i++) length += b[p + 27 + i];
    if (p + length > b.size()) return;
    memset(&b[p + 22], 0, 4);
    uint32_t crc = oggCrc(&b[p], length);
    for (int i = 0; i < 4; i++) b[p + 22 + i] = (uint8_t)(crc >> (8 * i));
    p += length;
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  snd::setPullMode(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (strcmp(SAMPLE_SUFFIX, ".ogg") == 0) repairOggChecksums(bytes);
  std::string path = fuzzInputFile(SAMPLE_SUFFIX, bytes.data(), bytes.size());
  KAudio sound;
  if (sound.loadSample(path.c_str(), 100, false, 2)) {
    if (sound.errorText()[0] != 0) abort();  // a good load leaves no complaint
    sound.playSample();
    std::vector<int16_t> pcm(2 * 2048);
    snd::render(pcm.data(), 2048);
  } else if (sound.errorText()[0] == 0) {
    abort();  // every failed load says why
  }
  remove(path.c_str());
  return 0;
}
