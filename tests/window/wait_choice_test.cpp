// Choosing between the sleeping wait and the spin, fed with the lateness of
// simulated frames: a quiet machine keeps sleeping, a busy one spins, and
// sleeping comes back when the machine is quiet again.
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

TEST(WaitChoiceTest, SpinsOnlyWhereSleepingFramesComeLateOftenAndLateFramesStayUnderAHundredth) {
  std::mt19937 random(27);
  const struct {
    const char *what;
    int sleepEvery;  // one sleeping frame in this many ends late
    double spunAtLeast, spunAtMost;  // share of frames spun
  } cases[] = {
      // Now and then a run of late wakes on a quiet machine costs a pause
      // of spinning, but only now and then.
      {"quiet machine: the margin misses one wake in 500", 500, 0.0, 0.02},
      {"noisy machine: one in 150", 150, 0.0, 0.25},
      {"busy machine: one in 10", 10, 0.95, 1.0},
      {"very busy machine: one in 2", 2, 0.95, 1.0},
  };
  for (auto &c : cases) {
    WaitChoice choice;
    const int frames = 100000;
    int late = 0;
    const int spun = run(choice, frames, [&](bool sleeps) {
      const bool isLate = sleeps && random() % c.sleepEvery == 0;
      late += isLate;
      return isLate ? 2000u : 0u;
    });
    EXPECT_GE(spun, c.spunAtLeast * frames) << c.what;
    EXPECT_LE(spun, c.spunAtMost * frames) << c.what;
    EXPECT_EQ(choice.framesSpun(), (uint64_t)spun) << c.what;
    // The spin is taken as keeping time: the sleeping frames' lateness is
    // what could move the 99th percentile, and it must not.
    EXPECT_LT(late, frames / 100) << c.what;
  }
}

TEST(WaitChoiceTest, ABusySpellIsSpunThroughAndSleepingComesBackAfterIt) {
  WaitChoice choice;
  auto lateSleeps = [](bool sleeps) { return sleeps ? 2000u : 0u; };
  // Fewer late frames than the margin allows for change nothing, whenever
  // they came.
  EXPECT_EQ(run(choice, 1000, [](bool) { return WaitChoice::kLate; }), 0) << "on time, just";
  EXPECT_EQ(run(choice, WaitChoice::kLateInRecent - 1, lateSleeps), 0);
  EXPECT_TRUE(choice.sleeps());
  run(choice, 1, lateSleeps);
  EXPECT_FALSE(choice.sleeps());

  // A long busy spell: spun through, sleeping tried now and then, each
  // time later, and each trial given up at its second late frame.
  int slept = 0;
  const int spell = 100000;
  run(choice, spell, [&](bool sleeps) {
    slept += sleeps;
    return lateSleeps(sleeps);
  });
  EXPECT_GT(slept, 0);
  EXPECT_LE(slept, 2 * 12);  // trials after 512, 1024, ... 16384 frames, then every 16384

  // The spell ends: within the longest pause and a trial, the wait sleeps
  // again and stays asleep.
  run(choice, WaitChoice::kLongestPause + WaitChoice::kTrial, [](bool) { return 0u; });
  EXPECT_TRUE(choice.sleeps());
  EXPECT_EQ(run(choice, 20000, [](bool) { return 0u; }), 0);
}

}  // namespace
