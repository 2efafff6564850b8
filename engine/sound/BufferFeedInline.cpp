// The feed without a thread, for a web page: there are no threads there,
// and the output's callback runs on the page's own thread between the
// game's frames. The blocks are made by whoever asks for them, in the order
// a feed's thread would make them, so the output hears the same bytes:
// - makeAhead, after each output buffer and outside the output lock, keeps
//   three blocks ready in every feed;
// - waitReady (a module's opening) makes the blocks it wants at once;
// - a refill that finds the ring dry makes one block there and then, under
//   the output lock: one block's decoding, never more.
// Nothing here waits for anything but a mutex that another thread holds
// while it makes one block (natively; in the page nobody else ever does).

#include "BufferFeed.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "FeedRing.h"
#include "SoundOutputTesting.h"

namespace snd {

namespace {

// Blocks makeAhead keeps ready in each feed: a device buffer of the page's
// output (2048 frames) takes two, so each is made a buffer before it is
// needed and a refill only copies.
const int kMargin = 3;

// Every feed, for makeAhead. Never destroyed: the output may call it while
// the program exits.
std::mutex &registryMutex() {
  static std::mutex *m = new std::mutex;
  return *m;
}
std::vector<BufferFeed *> &registry() {
  static std::vector<BufferFeed *> *r = new std::vector<BufferFeed *>;
  return *r;
}

} // namespace

namespace testing {
// Nothing to wait for: a refill that finds no block ready makes it itself,
// so pulled PCM never depends on the machine's load here.
void waitForDecoders(bool) {}
} // namespace testing

struct BufferFeed::State {
  std::mutex m;      // the ring's bookkeeping
  std::mutex source; // held by whoever is in the source: a block, or a lend
  FeedRing ring;
  FeedBlock making; // the block being made; belongs to the holder of `source`

  // One block into the ring, unless none is wanted. The caller holds
  // `source`.
  bool makeOne(BlockSource &src);
  // f(ring) under the bookkeeping mutex.
  template <class F> auto withRing(F f) -> decltype(f(ring)) {
    std::lock_guard<std::mutex> lock(m);
    return f(ring);
  }
};

bool BufferFeed::State::makeOne(BlockSource &src) {
  BlockOrder order;
  {
    std::lock_guard<std::mutex> lock(m);
    if (!ring.wantsBlock()) return false;
    order = ring.begin();
  }
  if (order.rewind) src.rewind(order.order);
  making.end = src.fill(making.bytes.data(), order.loop);
  std::lock_guard<std::mutex> lock(m);
  ring.finish(order, making);
  return true;
}

BufferFeed::BufferFeed(std::unique_ptr<BlockSource> source) : _source(std::move(source)), _state(new State) {}

// Out of makeAhead's reach first, then out of the hands of anyone still in
// the source (one block at most), which goes with the feed.
BufferFeed::~BufferFeed() {
  {
    std::lock_guard<std::mutex> lock(registryMutex());
    auto &r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  close();
  std::lock_guard<std::mutex> wait(_state->source);
}

std::shared_ptr<BufferFeed> BufferFeed::start(std::unique_ptr<BlockSource> source) {
  std::shared_ptr<BufferFeed> feed(new BufferFeed(std::move(source)));
  std::lock_guard<std::mutex> lock(registryMutex());
  registry().push_back(feed.get());
  return feed;
}

void BufferFeed::makeAhead() {
  // The list is held only while a feed is picked, never while it makes a
  // block: a feed let go meanwhile waits for that block in its destructor
  // (it holds the source) rather than everyone waiting for all of them.
  for (size_t i = 0;; i++) {
    BufferFeed *f;
    std::unique_lock<std::mutex> in;
    {
      std::lock_guard<std::mutex> lock(registryMutex());
      if (i >= registry().size()) return;
      f = registry()[i];
      // A feed whose source is busy elsewhere (a lend) is left for next time.
      in = std::unique_lock<std::mutex>(f->_state->source, std::try_to_lock);
      if (!in.owns_lock()) continue;
    }
    State &s = *f->_state;
    while (s.withRing([](FeedRing &r) { return r.ready() < kMargin; }) && s.makeOne(*f->_source)) {
    }
  }
}

uint64_t BufferFeed::play(int loopedBlocks, bool loop) {
  return _state->withRing([&](FeedRing &r) { return r.play(loopedBlocks, loop); });
}
bool BufferFeed::current(uint64_t ticket) {
  return _state->withRing([&](FeedRing &r) { return r.current(ticket); });
}
void BufferFeed::halt() { _state->withRing([](FeedRing &r) { r.halt(); }); }
void BufferFeed::rewind(int order) { _state->withRing([&](FeedRing &r) { r.rewind(order); }); }
void BufferFeed::close() { _state->withRing([](FeedRing &r) { r.close(); }); }

bool BufferFeed::take(uint8_t *out, bool *end) {
  State &s = *_state;
  {
    std::lock_guard<std::mutex> lock(s.m);
    if (s.ring.take(out, end)) return true;
    if (!s.ring.wantsBlock()) return false;
  }
  // Dry: one block made here, unless someone else is in the source, in
  // which case this buffer is late, as with a slow thread.
  std::unique_lock<std::mutex> in(s.source, std::try_to_lock);
  if (!in.owns_lock()) return false;
  s.makeOne(*_source);
  std::lock_guard<std::mutex> lock(s.m);
  return s.ring.take(out, end);
}

// Made now rather than waited for: there is nobody to wait for.
void BufferFeed::waitReady(int blocks, int) {
  State &s = *_state;
  std::lock_guard<std::mutex> in(s.source);
  auto wanted = [&](FeedRing &r) { return !r.closed() && r.ready() < blocks && r.making(); };
  while (s.withRing(wanted) && s.makeOne(*_source)) {
  }
}

BlockSource &BufferFeed::lend() {
  State &s = *_state;
  s.source.lock();
  int order = 0;
  if (s.withRing([&](FeedRing &r) { return r.takeRewind(&order); })) _source->rewind(order);
  return *_source;
}

void BufferFeed::giveBack() { _state->source.unlock(); }

} // namespace snd
