// The feed with a thread of its own, on Linux: the thread makes blocks
// while the ring has room, and the output only ever copies them.

#include "BufferFeed.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "FeedRing.h"
#include "SoundOutput.h"
#include "SoundOutputTesting.h"

namespace snd {

namespace {

std::atomic<bool> gWaitForDecoders(false);

// Tests that pull the mixer wait for the decoder, so that the PCM they read
// does not depend on how busy the machine is. A device never does. Asked
// before the feed's mutex is taken: pullMode takes the output lock, which
// always comes first.
bool waitsForDecoder() { return gWaitForDecoders.load() && pullMode(); }

} // namespace

namespace testing {
void waitForDecoders(bool wait) { gWaitForDecoders.store(wait); }
} // namespace testing

struct BufferFeed::State {
  std::mutex m;
  std::condition_variable changed;
  FeedRing ring;
  bool busy = false; // the thread is in the source
  bool lent = false;
  std::thread thread;

  // The thread's loop.
  void run(BlockSource &source);
  bool wantsBlock() const { return ring.wantsBlock() && !lent; }
};

BufferFeed::BufferFeed(std::unique_ptr<BlockSource> source) : _source(std::move(source)), _state(new State) {}

// Whoever lets go of the feed last waits here until its thread is out of
// the source (one block at most) and frees the source with it: never the
// output, which holds no feed of its own (see KAudio::unload).
BufferFeed::~BufferFeed() {
  close();
  if (_state->thread.joinable()) _state->thread.join();
}

void BufferFeed::State::run(BlockSource &source) {
  FeedBlock made;
  std::unique_lock<std::mutex> lock(m);
  for (;;) {
    changed.wait(lock, [&] { return ring.closed() || wantsBlock(); });
    if (ring.closed()) return;
    BlockOrder order = ring.begin();
    busy = true;
    lock.unlock();
    if (order.rewind) source.rewind(order.order);
    made.end = source.fill(made.bytes.data(), order.loop);
    lock.lock();
    busy = false;
    ring.finish(order, made);
    changed.notify_all();
    if (ring.closed()) return;
  }
}

std::shared_ptr<BufferFeed> BufferFeed::start(std::unique_ptr<BlockSource> source) {
  std::shared_ptr<BufferFeed> feed(new BufferFeed(std::move(source)));
  try {
    feed->_state->thread = std::thread(&State::run, feed->_state.get(), std::ref(*feed->_source));
  } catch (const std::system_error &) {
    return nullptr;
  }
  return feed;
}

// Each feed's thread keeps its own ring full.
void BufferFeed::makeAhead() {}

uint64_t BufferFeed::play(int loopedBlocks, bool loop) {
  std::lock_guard<std::mutex> lock(_state->m);
  uint64_t ticket = _state->ring.play(loopedBlocks, loop);
  _state->changed.notify_all();
  return ticket;
}

bool BufferFeed::current(uint64_t ticket) {
  std::lock_guard<std::mutex> lock(_state->m);
  return _state->ring.current(ticket);
}

void BufferFeed::halt() {
  std::lock_guard<std::mutex> lock(_state->m);
  _state->ring.halt();
  _state->changed.notify_all();
}

void BufferFeed::rewind(int order) {
  std::lock_guard<std::mutex> lock(_state->m);
  _state->ring.rewind(order);
  _state->changed.notify_all();
}

bool BufferFeed::take(uint8_t *out, bool *end) {
  State &s = *_state;
  bool wait = waitsForDecoder();
  std::unique_lock<std::mutex> lock(s.m);
  if (wait) s.changed.wait(lock, [&] { return s.ring.closed() || s.ring.ready() > 0 || !s.ring.making(); });
  if (!s.ring.take(out, end)) return false;
  s.changed.notify_all();
  return true;
}

void BufferFeed::close() {
  std::lock_guard<std::mutex> lock(_state->m);
  _state->ring.close();
  _state->changed.notify_all();
}

void BufferFeed::waitReady(int blocks, int milliseconds) {
  State &s = *_state;
  bool wait = waitsForDecoder();
  std::unique_lock<std::mutex> lock(s.m);
  auto ready = [&] { return s.ring.closed() || s.ring.ready() >= blocks || !s.ring.making(); };
  if (wait)
    s.changed.wait(lock, ready);
  else
    s.changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
}

BlockSource &BufferFeed::lend() {
  State &s = *_state;
  std::unique_lock<std::mutex> lock(s.m);
  s.changed.wait(lock, [&] { return !s.busy && !s.lent; });
  s.lent = true;
  int order = 0;
  bool rewind = s.ring.takeRewind(&order);
  lock.unlock();
  if (rewind) _source->rewind(order);
  return *_source;
}

void BufferFeed::giveBack() {
  std::lock_guard<std::mutex> lock(_state->m);
  _state->lent = false;
  _state->changed.notify_all();
}

} // namespace snd
