// The feed a web page uses, where there are no threads: every block is made
// on the thread that asks for it (a refill that finds the ring dry, the
// output's makeAhead between buffers, a module's opening), in the order a
// feed's thread makes them, and nothing ever waits for a thread. Built
// into the program in place of the threaded feed (see CMakeLists.txt).

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/BufferFeed.h"

namespace {

// Block n of the sound is filled with the byte n + 1 (a rewind starts at
// 0 again); with loop false, the block numbered `length` - 1 is the end.
struct Made {
  std::vector<std::thread::id> fillers;
  int position = 0;
  bool destroyed = false;
};

class CountingSource : public snd::BlockSource {
public:
  CountingSource(Made &made, int length) : _made(made), _length(length) {}
  ~CountingSource() override { _made.destroyed = true; }
  bool fill(uint8_t *block, bool loop) override {
    _made.fillers.push_back(std::this_thread::get_id());
    int n = _made.position++;
    memset(block, n + 1, snd::kFeedBlockBytes);
    return !loop && n >= _length - 1;
  }
  void rewind(int) override { _made.position = 0; }

private:
  Made &_made;
  int _length;
};

std::shared_ptr<snd::BufferFeed> feedOver(Made &made, int length = 100) {
  return snd::BufferFeed::start(std::unique_ptr<snd::BlockSource>(new CountingSource(made, length)));
}

// The first byte of the next block, 0 when none came, -1 after the end.
int take(snd::BufferFeed &f) {
  std::vector<uint8_t> out(snd::kFeedBlockBytes, 0xEE);
  bool end = false;
  if (!f.take(out.data(), &end)) return 0;
  return end ? -out[0] : out[0];
}

TEST(InlineFeed, EveryBlockIsMadeOnTheCallersThreadWhenAskedFor) {
  Made made;
  auto f = feedOver(made);
  ASSERT_TRUE(f);
  f->play(0, true);
  EXPECT_TRUE(made.fillers.empty()) << "nothing is made before it is asked for";
  // A dry refill makes its block there and then: no silent buffer.
  EXPECT_EQ(1, take(*f));
  EXPECT_EQ(1u, made.fillers.size());
  // Between buffers a couple are made ahead, so refills only copy.
  snd::BufferFeed::makeAhead();
  EXPECT_EQ(4u, made.fillers.size());
  snd::BufferFeed::makeAhead();
  EXPECT_EQ(4u, made.fillers.size()) << "ahead by a margin, not the whole ring";
  EXPECT_EQ(2, take(*f));
  EXPECT_EQ(3, take(*f));
  // A module's opening: the blocks it waits for are made at once.
  f->waitReady(4, 100);
  EXPECT_EQ(7u, made.fillers.size());
  for (std::thread::id id : made.fillers) EXPECT_EQ(std::this_thread::get_id(), id);
  std::vector<int> got;
  for (int i = 0; i < 5; i++) got.push_back(take(*f));
  EXPECT_EQ((std::vector<int>{4, 5, 6, 7, 8}), got) << "the same order as made";
}

TEST(InlineFeed, PlaysEndsRewindsHaltsAndClosesAsTheThreadedFeedDoes) {
  Made made;
  auto f = feedOver(made, 3);
  // Three looped opening blocks and a one-shot sound of three.
  f->play(3, false);
  std::vector<int> got;
  for (int i = 0; i < 6; i++) got.push_back(take(*f));
  EXPECT_EQ((std::vector<int>{1, 2, 3, -4, 0, 0}), got);
  EXPECT_EQ(4u, made.fillers.size()) << "nothing is made after the end";

  f->play(0, true);
  snd::BufferFeed::makeAhead();
  EXPECT_EQ(1, take(*f));
  // What is ready is dropped by a rewind; the play goes on from the start.
  f->rewind(0);
  EXPECT_EQ(1, take(*f));
  f->halt();
  size_t before = made.fillers.size();
  EXPECT_EQ(0, take(*f));
  snd::BufferFeed::makeAhead();
  EXPECT_EQ(before, made.fillers.size()) << "a halted feed makes nothing";
  // Closed while it still plays (an unload; the feed itself goes later):
  // nothing more is made, and makeAhead does not spin on it.
  f->play(0, true);
  f->close();
  EXPECT_EQ(0, take(*f));
  snd::BufferFeed::makeAhead();
  EXPECT_EQ(before, made.fillers.size());
}

TEST(InlineFeed, ASourceBusyElsewhereMakesTheRefillLateNeverWaiting) {
  Made made;
  auto f = feedOver(made);
  f->play(0, true);
  std::mutex m;
  std::condition_variable changed;
  bool lent = false, done = false;
  // Another thread has the source (a render to a file on Linux).
  std::thread lender([&] {
    f->lend();
    std::unique_lock<std::mutex> lock(m);
    lent = true;
    changed.notify_all();
    changed.wait(lock, [&] { return done; });
    f->giveBack();
  });
  {
    std::unique_lock<std::mutex> lock(m);
    changed.wait(lock, [&] { return lent; });
  }
  EXPECT_EQ(0, take(*f)) << "late, at once";
  snd::BufferFeed::makeAhead();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
    changed.notify_all();
  }
  lender.join();
  EXPECT_TRUE(made.fillers.empty());
  EXPECT_EQ(1, take(*f)) << "the music goes on where it was once the source is back";
}

TEST(InlineFeed, ALetGoFeedLeavesMakeAheadAndFreesItsSource) {
  Made gone, kept;
  auto f = feedOver(gone);
  auto g = feedOver(kept);
  f->play(0, true);
  g->play(0, true);
  f.reset();
  EXPECT_TRUE(gone.destroyed);
  snd::BufferFeed::makeAhead();
  EXPECT_TRUE(gone.fillers.empty());
  EXPECT_EQ(3u, kept.fillers.size()) << "the kept one is made ahead";
}

} // namespace
