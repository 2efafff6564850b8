// Stream plays, stops, reloads and destroys racing the output's thread,
// which keeps refilling buffers of short streams (each ends or loops many
// times over). Run under ThreadSanitizer it must report nothing; anywhere it
// must end, with nothing left sounding.

#include <atomic>
#include <random>
#include <thread>

#include "StreamFixtures.h"

using namespace soundtest;

namespace {

class KAudioStreamThreads : public PullMode {};

TEST_F(KAudioStreamThreads, OperationsRacingTheRefillsStaySafe) {
  const std::vector<uint8_t> shortStream = makeStream(0.1);
  std::string file = writeFile("race.ogg", shortStream);

  RenderingThread output;

  std::mt19937 gen(13);
  std::unique_ptr<KAudio> streams[3];
  long observedPlaying = 0;
  for (int i = 0; i < 3000; i++) {
    std::unique_ptr<KAudio> &a = streams[gen() % 3];
    switch (gen() % 10) {
    case 0:
      a.reset(); // destroy, maybe while a refill is due
      break;
    case 1:
      if (!a) a.reset(new KAudio);
      EXPECT_TRUE(a->loadStream(file.c_str()));
      break;
    case 2: {
      if (!a) a.reset(new KAudio);
      // The caller's copy dies at once; the object keeps its own.
      std::vector<uint8_t> bytes = shortStream;
      EXPECT_TRUE(a->loadStreamFromMemory(bytes.data(), (long)bytes.size()));
      break;
    }
    case 3:
      if (a) a->stopStream();
      break;
    case 4:
      if (a) a->pause();
      break;
    case 5:
      if (a) a->resume();
      break;
    case 6:
      if (a) a->setVolume((long)(gen() % 100));
      KAudio::setGlobalVolume((long)(gen() % 101), 100);
      break;
    default:
      if (a) {
        a->playStream(gen() % 2);
        observedPlaying += a->isPlaying();
      }
      break;
    }
    if (i % 300 == 0) std::this_thread::yield();
  }
  for (auto &a : streams) a.reset();
  EXPECT_GT(output.stop(), 0);
  EXPECT_GT(observedPlaying, 0);
  EXPECT_EQ(0, render(3000).soundingFrames()) << "every object is gone, so is its sound";
  remove(file.c_str());
}

} // namespace
