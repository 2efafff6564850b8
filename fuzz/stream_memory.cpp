// Ogg Vorbis streams from memory: the memory source, the decoder's open and
// the refills of a one-shot play, mixed in pull mode for a few buffers.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "KAudio.h"
#include "sound/SoundOutput.h"
#include "sound/SoundOutputTesting.h"
#include "support/OggPages.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  snd::setPullMode(true);
  // Every pull waits for the music's thread: each input decodes the same
  // way, and the play reaches the decoder on every run.
  snd::testing::waitForDecoders(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  repairOggChecksums(bytes);
  KAudio music;
  if (music.loadStreamFromMemory(bytes.data(), (long)bytes.size())) {
    if (music.errorText()[0] != 0) abort();  // a good load leaves no complaint
    bytes.assign(bytes.size(), 0xA5);  // the object plays its own copy
    music.playStream(false);
    std::vector<int16_t> pcm(2 * 4096);
    for (int i = 0; i < 4; i++) snd::render(pcm.data(), 4096);
    music.stopStream();
  } else if (music.errorText()[0] == 0) {
    abort();  // every failed load says why
  }
  return 0;
}
