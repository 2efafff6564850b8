// The frame limiter's sleep against a clock the test controls: where it
// aims, and how the margin it leaves follows the wakes it measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "window/FrameSleep.h"

namespace {

uint64_t gNow = 0;
uint64_t gAsked = 0;  // the absolute time the last sleep asked for
int gSleeps = 0;
uint32_t gOversleep = 0;  // how late the next wake is
uint64_t now() { return gNow; }
void sleepUntil(uint64_t micros) {
  gAsked = micros;
  gSleeps++;
  gNow = std::max(gNow, micros) + gOversleep;
}
const pacing::SleepClock kClock = {now, sleepUntil};

struct FrameSleepTest : ::testing::Test {
  pacing::FrameSleep sleep{kClock};
  void SetUp() override {
    gNow = gAsked = 0;
    gSleeps = 0;
    gOversleep = 0;
  }
  // A 13 ms frame after a flip at millisecond 1000, with the clock at
  // `nowMicros` and a sleep that wakes `oversleep` late; answers whether it
  // slept. frameAt: after a flip at `lastFlip`.
  bool frame(uint64_t nowMicros, uint32_t oversleep) { return frameAt(nowMicros, 1000, oversleep); }
  bool frameAt(uint64_t nowMicros, uint32_t lastFlip, uint32_t oversleep) {
    gNow = nowMicros;
    gOversleep = oversleep;
    const bool slept = sleep.sleepBefore(lastFlip, 13);
    sleep.readyToSpin();
    return slept;
  }
  void wakes(int count, uint32_t oversleep) {
    for (int i = 0; i < count; i++) ASSERT_TRUE(frame(1000000, oversleep));
  }
};

TEST_F(FrameSleepTest, AimsTheMarginBeforeTheMillisecondClocksDeadline) {
  const uint32_t m = sleep.marginMicros();  // before the first wake
  const struct {
    const char *what;
    uint64_t now;
    uint32_t lastFlip, delay;
    bool sleeps;
    uint64_t end;  // when the millisecond clock says the frame is over
  } cases[] = {
      {"no room beyond the margin", 113000 - m - 100, 100, 13, false, 0},
      // The millisecond clock reaches 113 at 113000 us.
      {"at the flip", 100000, 100, 13, true, 113000},
      {"part way into a millisecond", 105400, 100, 13, true, 113000},
      {"deadline passed", 113000, 100, 13, false, 0},
      {"a longer frame", 100000, 100, 40, true, 140000},
      // The milliseconds come from the low 32 bits of the microseconds: when
      // those wrap, the frame is over, however far its deadline looked.
      {"low bits wrap first", (1ull << 32) - 10000, 4294957, 13, true, 1ull << 32},
      {"in a later round of the low bits", (5ull << 32) + 100000, 100, 13, true, (5ull << 32) + 113000},
  };
  for (auto &c : cases) {
    gNow = c.now;
    gSleeps = 0;
    const uint64_t target = c.end - sleep.marginMicros();
    EXPECT_EQ(sleep.sleepBefore(c.lastFlip, c.delay), c.sleeps) << c.what;
    EXPECT_EQ(gSleeps, c.sleeps ? 1 : 0) << c.what;
    if (c.sleeps) {
      EXPECT_EQ(gAsked, target) << c.what;
    }
  }
}

TEST_F(FrameSleepTest, MarginFollowsTheLateWakesButNotAStrayOne) {
  wakes(600, 20);
  const uint32_t quiet = sleep.marginMicros();
  EXPECT_LT(quiet, 300u) << "a quiet machine spins only a sliver";
  EXPECT_GT(quiet, 20u) << "but more than its wakes were late";
  wakes(1, 2500);
  EXPECT_EQ(sleep.marginMicros(), quiet) << "one stray wake";
  wakes(1, 2500);
  EXPECT_GT(sleep.marginMicros(), 2500u) << "lateness that comes back";
  wakes(600, 20);
  EXPECT_EQ(sleep.marginMicros(), quiet) << "quiet again";
}

TEST_F(FrameSleepTest, SpinsWhereWakesAreTooLateAndTriesAgainLater) {
  for (int i = 0; i < 10; i++) frame(1000000, 12800);
  EXPECT_GT(sleep.marginMicros(), 12800u);
  int slept = 0, frames = 0;
  while (slept == 0 && frames < 1000) {
    slept += frame(1000000, 20);
    frames++;
  }
  EXPECT_GT(frames, 32) << "spins a while";
  EXPECT_EQ(slept, 1) << "then measures again";
  // A scene that fills the frame is no reason to forget a margin.
  for (int i = 0; i < 10; i++) frame(1000000, 12800);
  const uint32_t noisy = sleep.marginMicros();
  for (int i = 0; i < 500; i++) EXPECT_FALSE(frameAt(1012500, 1000, 20));
  EXPECT_EQ(sleep.marginMicros(), noisy);
}

TEST_F(FrameSleepTest, WakesLateInFarFewerThanOneFrameInAHundred) {
  // Wakes as measured on a loaded virtual machine: mostly tens of
  // microseconds, now and then a spell of wakes 1.5 to 3 ms late.
  std::mt19937 random(27);
  std::uniform_int_distribution<uint32_t> quiet(10, 120), spike(1500, 3000);
  std::uniform_int_distribution<int> percent(0, 99);
  int late = 0, spell = 0;
  const int frames = 20000;
  for (int i = 0; i < frames; i++) {
    if (spell == 0 && percent(random) == 0) spell = 1 + percent(random) % 8;
    uint32_t oversleep = spell > 0 && percent(random) < 50 ? spike(random) : quiet(random);
    if (spell > 0) spell--;
    const uint64_t start = 1000000;
    frame(start, oversleep);
    if (gNow > start + 13000) late++;
  }
  EXPECT_LT(late, frames / 200);
}

}  // namespace
