// Module plays, stops, reloads and destruction racing the output's thread,
// which refills the buffers and reaches the loop point of one-shot plays.
// Under ThreadSanitizer it must report nothing (and under AddressSanitizer
// no replaced renderer may be used after it was released).

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "ModuleFixtures.h"

using namespace soundtest;

namespace {

class KAudioModuleThreads : public PullMode {};

TEST_F(KAudioModuleThreads, OperationsRacingTheRefillsStaySafe) {
  const std::string files[] = {modulePath("jingle.it"), modulePath("jingle.xm"), modulePath("jingle.s3m"),
                               modulePath("jingle.mod")};
  RenderingThread output;

  std::mt19937 gen(5);
  std::unique_ptr<KAudio> music[3];
  for (int i = 0; i < 1500; i++) {
    std::unique_ptr<KAudio> &a = music[gen() % 3];
    switch (gen() % 8) {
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
}

} // namespace
