// The feed that makes module and stream blocks ahead of the output, with a
// source that holds each block until the test lets it go: the output's side
// of the feed never waits for it, and nothing made for a play that has
// been stopped, rewound or closed reaches the output.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/BufferFeed.h"
#include "sound/SoundOutput.h"
#include "sound/SoundOutputTesting.h"

namespace {

// Block n of the sound is filled with the byte n + 1 (rewinds start at
// 0 again); with loop false, any block from `length` - 1 on is the end. fill waits at
// a gate that the test opens one block at a time.
struct GatedState {
  std::mutex m;
  std::condition_variable changed;
  int allowed = 0;  // blocks the test lets through
  int entered = 0;  // fills begun
  int position = 0;
  int rewinds = 0;
  bool destroyed = false;
};

class GatedSource : public snd::BlockSource {
public:
  GatedSource(GatedState &s, int length) : _s(s), _length(length) {}
  ~GatedSource() override {
    std::lock_guard<std::mutex> lock(_s.m);
    _s.destroyed = true;
  }
  bool fill(uint8_t *block, bool loop) override {
    std::unique_lock<std::mutex> lock(_s.m);
    _s.entered++;
    _s.changed.notify_all();
    _s.changed.wait(lock, [&] { return _s.allowed > 0; });
    _s.allowed--;
    int n = _s.position++;
    memset(block, n + 1, snd::kFeedBlockBytes);
    return !loop && n >= _length - 1;
  }
  void rewind(int) override {
    std::lock_guard<std::mutex> lock(_s.m);
    _s.position = 0;
    _s.rewinds++;
  }

private:
  GatedState &_s;
  int _length;
};

class BufferFeedTest : public testing::Test {
protected:
  void SetUp() override { snd::testing::waitForDecoders(false); }
  void TearDown() override { snd::testing::waitForDecoders(false); }

  std::shared_ptr<snd::BufferFeed> feed(int length = 100) {
    return snd::BufferFeed::start(std::unique_ptr<snd::BlockSource>(new GatedSource(s, length)));
  }
  // Waits until the thread is in the source for fill number `fills`, so
  // that every block it made before is ready.
  void waitUntilEntered(int fills) {
    std::unique_lock<std::mutex> lock(s.m);
    s.changed.wait(lock, [&] { return s.entered >= fills; });
  }
  void allow(int blocks) {
    std::lock_guard<std::mutex> lock(s.m);
    s.allowed += blocks;
    s.changed.notify_all();
  }
  // The first byte of the next ready block, 0 when none is ready, -1 after
  // one that reached the end.
  int take(snd::BufferFeed &f) {
    std::vector<uint8_t> out(snd::kFeedBlockBytes, 0xEE);
    bool end = false;
    if (!f.take(out.data(), &end)) {
      EXPECT_EQ(0xEE, out[0]) << "a late feed leaves the buffer to its owner";
      return 0;
    }
    return end ? -out[0] : out[0];
  }

  GatedState s;
};

TEST_F(BufferFeedTest, TheOutputNeverWaitsForASourceStuckInABlock) {
  auto f = feed();
  ASSERT_TRUE(f);
  f->play(0, true);
  waitUntilEntered(1);
  // The source is inside its first block and stays there.
  EXPECT_EQ(0, take(*f));
  EXPECT_EQ(0, take(*f));
  allow(3);
  waitUntilEntered(4);
  // What was late comes next, in order: nothing is skipped.
  EXPECT_EQ(1, take(*f));
  EXPECT_EQ(2, take(*f));
  EXPECT_EQ(3, take(*f));
  EXPECT_EQ(0, take(*f));
  allow(1000);
}

TEST_F(BufferFeedTest, NothingMadeBeforeAStopOrRewindReachesTheOutput) {
  auto f = feed();
  f->play(0, true);
  waitUntilEntered(1);
  // Stopped while the first block is being made: it is thrown away.
  f->halt();
  allow(1);
  f->play(0, true);
  allow(2);
  waitUntilEntered(4);
  EXPECT_EQ(1, take(*f)) << "the new play starts from the start again";
  EXPECT_EQ(2, take(*f));
  // A rewind drops what is ready and goes on from the start.
  allow(2);
  waitUntilEntered(6);
  f->rewind(0);
  allow(2);
  waitUntilEntered(8);
  EXPECT_EQ(1, take(*f));
  allow(1000);
}

TEST_F(BufferFeedTest, AOneShotPlayEndsAfterTheBlockThatReachedTheEndAndTheFirstBlocksLoop) {
  // Three looped opening blocks and a one-shot sound of three: the
  // opening plays on through the end whatever the play says.
  auto f = feed(3);
  f->play(3, false);
  allow(1000);
  f->waitReady(6, 60000);
  std::vector<int> got;
  for (int i = 0; i < 6; i++) got.push_back(take(*f));
  EXPECT_EQ((std::vector<int>{1, 2, 3, -4, 0, 0}), got) << "blocks 1-3 loop, block 4 is the end, then nothing";
  std::lock_guard<std::mutex> lock(s.m);
  EXPECT_EQ(4, s.entered) << "nothing is made after the end";
}

TEST_F(BufferFeedTest, ClosingOrLettingGoStopsTheThreadAndFreesTheSourceAfterItsBlock) {
  auto f = feed();
  f->play(0, true);
  waitUntilEntered(1);
  f->close();
  EXPECT_EQ(0, take(*f)) << "closed: nothing comes any more";
  std::thread letGo([&] { f.reset(); });
  {
    std::lock_guard<std::mutex> lock(s.m);
    EXPECT_FALSE(s.destroyed) << "freed while its thread is inside it";
  }
  allow(1);
  letGo.join();
  std::lock_guard<std::mutex> lock(s.m);
  EXPECT_TRUE(s.destroyed);
  EXPECT_EQ(1, s.entered) << "no block begun after the close";
}

TEST_F(BufferFeedTest, ALenderHasTheSourceToItselfWithTheRewindAskedFor) {
  auto f = feed();
  f->play(0, true);
  waitUntilEntered(1);
  f->halt();
  f->rewind(0);
  int rewindsBefore;
  {
    std::lock_guard<std::mutex> lock(s.m);
    rewindsBefore = s.rewinds;
  }
  std::thread lender([&] {
    snd::BlockSource &src = f->lend();
    std::vector<uint8_t> block(snd::kFeedBlockBytes);
    src.fill(block.data(), true);
    EXPECT_EQ(1, block[0]) << "the lend rewound first";
    f->giveBack();
  });
  // The lender waits until the thread is out of its block, which is
  // thrown away, then makes its own.
  allow(2);
  lender.join();
  std::lock_guard<std::mutex> lock(s.m);
  EXPECT_EQ(rewindsBefore + 1, s.rewinds);
  s.allowed = 1000;
  s.changed.notify_all();
}

// The test seam: in pull mode a take waits for the block, so tests that
// pull the mixer read the same PCM on any machine.
TEST_F(BufferFeedTest, InPullModeTheTestSeamWaitsForTheBlock) {
  snd::setPullMode(true);
  snd::testing::waitForDecoders(true);
  auto f = feed();
  f->play(0, true);
  std::thread opener([&] {
    waitUntilEntered(1);
    allow(1);
  });
  EXPECT_EQ(1, take(*f));
  opener.join();
  allow(1000);
}

} // namespace
