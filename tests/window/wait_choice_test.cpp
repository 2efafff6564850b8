// Choosing between the sleeping wait and the spin, fed with the lateness of
// simulated frames: a quiet machine keeps sleeping, a busy one spins while
// spinning measures better, and sleeping comes back when the spin stops
// paying off.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "window/WaitChoice.h"

namespace {

using pacing::WaitChoice;

// How late a frame ends (microseconds), given the wait it used.
using Lateness = std::function<uint32_t(bool sleeps)>;

// Runs `frames` frames and answers how many of them spun.
int run(WaitChoice &choice, int frames, const Lateness &late) {
  int spun = 0;
  for (int i = 0; i < frames; i++) {
    const bool sleeps = choice.sleeps();
    if (!sleeps) spun++;
    choice.frameEnded(late(sleeps));
  }
  return spun;
}

// Late by `micros` in one frame out of `every`, at random.
std::function<uint32_t()> lateNowAndThen(std::mt19937 &random, int every, uint32_t micros) {
  return [&random, every, micros] { return random() % every == 0 ? micros : 0u; };
}

TEST(WaitChoiceTest, KeepsTheWaitThatEndsFramesLessLate) {
  std::mt19937 random(27);
  const struct {
    const char *what;
    int sleepEvery, spinEvery;  // one frame in this many is late...
    uint32_t sleepLate, spinLate;  // ...by this much
    double spunAtLeast, spunAtMost;  // share of frames spun
  } cases[] = {
      // A margin that misses one wake in 250 never moves the 99th
      // percentile, and never starts a trial.
      {"quiet machine", 250, 1000, 1500, 500, 0.0, 0.0},
      {"sleeps late, the spin keeps time", 4, 1000, 2000, 500, 0.9, 1.0},
      // Both late, the spin more often and further: sleeping holds, and a
      // trial of the spin now and then costs little.
      {"both late, the spin more", 8, 3, 2000, 3000, 0.0, 0.05},
      {"both late alike", 5, 5, 2000, 2000, 0.0, 0.05},
  };
  for (auto &c : cases) {
    WaitChoice choice;
    auto sleepLate = lateNowAndThen(random, c.sleepEvery, c.sleepLate);
    auto spinLate = lateNowAndThen(random, c.spinEvery, c.spinLate);
    const int frames = 20000;
    const int spun = run(choice, frames, [&](bool sleeps) { return sleeps ? sleepLate() : spinLate(); });
    EXPECT_GE(spun, c.spunAtLeast * frames) << c.what;
    EXPECT_LE(spun, c.spunAtMost * frames) << c.what;
    EXPECT_EQ(choice.framesSpun(), (uint64_t)spun) << c.what;
  }
}

TEST(WaitChoiceTest, SpinsOnlyAfterSleepsComeLateAndSleepsAgainWhenTheyStop) {
  WaitChoice choice;
  // Late sleeps below the count the margin allows for do not start a trial.
  auto lateSleeps = [](bool sleeps) { return sleeps ? 2000u : 0u; };
  EXPECT_EQ(run(choice, WaitChoice::kLateInRecent - 1, lateSleeps), 0);
  EXPECT_TRUE(choice.sleeps());
  run(choice, 1, lateSleeps);
  EXPECT_FALSE(choice.sleeps()) << "a trial of the spin follows";

  // A long busy spell: mostly spinning, yet sleeping is tried again now
  // and then, each time later.
  int sleptInSpell = 0;
  const int spell = 20000;
  const int spun = run(choice, spell, [&](bool sleeps) {
    sleptInSpell += sleeps;
    return lateSleeps(sleeps);
  });
  EXPECT_GT(spun, spell * 0.95);
  EXPECT_GT(sleptInSpell, WaitChoice::kTrial);

  // The spell ends: within the longest pause and a trial, the wait sleeps
  // again and stays asleep.
  run(choice, WaitChoice::kLongestPause + WaitChoice::kTrial, [](bool) { return 0u; });
  EXPECT_TRUE(choice.sleeps());
  EXPECT_EQ(run(choice, 20000, [](bool) { return 0u; }), 0);
}

}  // namespace
