// Module plays, stops, reloads and destruction racing the output's thread,
// which refills the buffers and reaches the loop point of one-shot plays;
// and module loads on two threads at once. Under ThreadSanitizer it must
// report nothing (and under AddressSanitizer nothing may be used after it
// was released).

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "Hostile.h"
#include "ModuleFixtures.h"

using namespace soundtest;

namespace {

class KAudioModuleThreads : public PullMode {};

TEST_F(KAudioModuleThreads, OperationsRacingTheRefillsStaySafe) {
  const std::string files[] = {modulePath("jingle.it"), modulePath("jingle.xm"), modulePath("jingle.s3m"),
                               modulePath("jingle.mod")};
  const std::string raw = tempPath("race.raw");
  RenderingThread output;

  std::mt19937 gen(5);
  std::unique_ptr<KAudio> music[3];
  for (int i = 0; i < 1500; i++) {
    std::unique_ptr<KAudio> &a = music[gen() % 3];
    switch (gen() % 9) {
    case 0:
      a.reset();
      break;
    case 1:
      if (!a) a.reset(new KAudio);
      EXPECT_TRUE(a->loadModule(files[gen() % 4].c_str()));
      break;
    case 2:
      if (a) a->stopModule();
      break;
    case 3:
      if (a) a->pause();
      break;
    case 4:
      if (a) a->resume();
      break;
    case 5:
      // Borrows the song from its thread, which may be rendering ahead.
      if (a) a->renderModuleToFile(raw.c_str(), 8192);
      break;
    default:
      if (a) a->playModule(gen() % 2);
      break;
    }
    if (i % 50 == 0) std::this_thread::yield();
  }

  // A one-shot play ends by itself inside the output's thread.
  std::unique_ptr<KAudio> &last = music[0];
  if (!last) last.reset(new KAudio);
  ASSERT_TRUE(last->loadModule(files[0].c_str()));
  last->playModule(false);
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (last->isPlaying() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(last->isPlaying()) << "the jingle reached its end";

  for (auto &a : music) a.reset();
  EXPECT_GT(output.stop(), 0);
  EXPECT_EQ(0, render(2048).soundingFrames()) << "every object is gone, so is its music";
  remove(raw.c_str());
}

// The module library documents that different modules may be used on
// different threads at once, loads included, so the engine lets loads run
// side by side. Packed samples are in the mix: the player before kept its
// unpacker's state in statics and corrupted its heap here.
TEST_F(KAudioModuleThreads, TwoThreadsLoadingAtOnceLoadTheSameMusic) {
  std::vector<uint8_t> plain = readFile(modulePath("jingle.it")), packedBytes = modgen::packItSamples(plain, 0x8000);
  ASSERT_GT(packedBytes.size(), plain.size()) << "the packed samples are appended";
  std::string packed = writeFile("packed.it", packedBytes);
  const std::string files[] = {packed, modulePath("jingle.it"), modulePath("jingle.xm"), modulePath("tune.xm")};
  RenderingThread output;
  auto loadMany = [&files](int first, std::vector<std::vector<uint8_t>> *rendered) {
    for (int i = 0; i < 40; i++) {
      const std::string &file = files[(first + i) % 4];
      KAudio a;
      if (!a.loadModule(file.c_str())) return;
      std::string raw = tempPath("thread" + std::to_string(first) + ".raw");
      if (!a.renderModuleToFile(raw.c_str(), 16384)) return;
      rendered[(first + i) % 4].push_back(readFile(raw));
      remove(raw.c_str());
    }
  };
  std::vector<std::vector<uint8_t>> byFile[2][4];
  std::thread one(loadMany, 0, byFile[0]), two(loadMany, 1, byFile[1]);
  one.join();
  two.join();
  output.stop();
  for (int f = 0; f < 4; f++) {
    SCOPED_TRACE(files[f]);
    ASSERT_EQ(10u, byFile[0][f].size());
    ASSERT_EQ(10u, byFile[1][f].size());
    for (int t = 0; t < 2; t++)
      for (const std::vector<uint8_t> &r : byFile[t][f]) EXPECT_TRUE(r == byFile[0][f][0]) << "the same file, the same music";
  }
  EXPECT_TRUE(byFile[0][0][0] == byFile[0][1][0]) << "the packed jingle plays as the jingle";
  remove(packed.c_str());
}

} // namespace
