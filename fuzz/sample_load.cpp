// Sample loads from a file (WAVE or Ogg Vorbis, by SAMPLE_SUFFIX): the
// parser or decoder, the sound header, then a play mixed in pull mode.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzFiles.h"
#include "KAudio.h"
#include "sound/SoundOutput.h"
#include "support/OggPages.h"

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
