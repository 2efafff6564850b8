// Tracker modules from a file: the four loaders, tried in turn whatever the
// bytes are, then a one-shot play rendered through the double buffer in pull
// mode for a few buffers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzFiles.h"
#include "KAudio.h"
#include "sound/SoundOutput.h"
#include "sound/SoundOutputTesting.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  snd::setPullMode(true);
  // Every pull waits for the music's thread: each input decodes the same
  // way, and the play reaches the decoder on every run.
  snd::testing::waitForDecoders(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string path = fuzzInputFile(".it", data, size);
  KAudio music;
  if (music.loadModule(path.c_str())) {
    if (music.errorText()[0] != 0) abort();  // a good load leaves no complaint
    music.playModule(false);
    std::vector<int16_t> pcm(2 * 4096);
    for (int i = 0; i < 4; i++) snd::render(pcm.data(), 4096);
    music.stopModule();
  } else if (music.errorText()[0] == 0) {
    abort();  // every failed load says why
  }
  remove(path.c_str());
  return 0;
}
