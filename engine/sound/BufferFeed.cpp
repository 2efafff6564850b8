#include "BufferFeed.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "SoundOutput.h"
#include "SoundOutputTesting.h"

namespace snd {

namespace {

// Blocks made ahead: about 190 ms of 44.1 kHz stereo, enough to ride out a
// busy machine's scheduling, and little to throw away at a stop.
const int kAhead = 8;

std::atomic<bool> gWaitForDecoders(false);

// Tests that pull the mixer wait for the decoder, so that the PCM they read
// does not depend on how busy the machine is. A device never does. Asked
// before the feed's mutex is taken: pullMode takes the output lock, which
// always comes first.
bool waitsForDecoder() { return gWaitForDecoders.load() && pullMode(); }

struct Block {
  std::array<uint8_t, kFeedBlockBytes> bytes;
  bool end = false;
};

} // namespace

namespace testing {
void waitForDecoders(bool wait) { gWaitForDecoders.store(wait); }
} // namespace testing

struct BufferFeed::State {
  std::mutex m;
  std::condition_variable changed;
  std::array<Block, kAhead> ring;
  int first = 0, count = 0;
  // Bumped by every play, halt and rewind: a block begun before one of them
  // is thrown away.
  uint64_t generation = 0;
  bool running = false;   // a play wants blocks
  bool exhausted = false; // the last block made reached a one-shot end
  bool rewindPending = false;
  int rewindOrder = 0;
  int loopedBlocks = 0;
  bool loop = false;
  bool busy = false; // the thread is in the source
  bool lent = false;
  bool closed = false;

  bool making() const { return running && !exhausted; }
  bool wantsBlock() const { return making() && !lent && count < kAhead; }
  void drop() {
    first = count = 0;
    generation++;
  }
};

BufferFeed::BufferFeed(std::unique_ptr<BlockSource> source) : _source(std::move(source)), _state(new State) {}

// Whoever lets go of the feed last waits here until its thread is out of
// the source (one block at most) and frees the source with it: never the
// output, which holds no feed of its own (see KAudio::unload).
BufferFeed::~BufferFeed() {
  close();
  if (_thread.joinable()) _thread.join();
}

std::shared_ptr<BufferFeed> BufferFeed::start(std::unique_ptr<BlockSource> source) {
  std::shared_ptr<BufferFeed> feed(new BufferFeed(std::move(source)));
  try {
    feed->_thread = std::thread(run, feed.get());
  } catch (const std::system_error &) {
    return nullptr;
  }
  return feed;
}

void BufferFeed::run(BufferFeed *self) {
  State &s = *self->_state;
  Block made;
  std::unique_lock<std::mutex> lock(s.m);
  for (;;) {
    s.changed.wait(lock, [&] { return s.closed || s.wantsBlock(); });
    if (s.closed) return;
    uint64_t generation = s.generation;
    bool rewind = s.rewindPending;
    int order = s.rewindOrder;
    s.rewindPending = false;
    bool loop = s.loopedBlocks > 0 || s.loop;
    s.busy = true;
    lock.unlock();
    if (rewind) self->_source->rewind(order);
    made.end = self->_source->fill(made.bytes.data(), loop);
    lock.lock();
    s.busy = false;
    if (!s.closed && generation == s.generation) {
      if (s.loopedBlocks > 0) s.loopedBlocks--;
      s.ring[(s.first + s.count) % kAhead] = made;
      s.count++;
      if (made.end) s.exhausted = true;
    }
    s.changed.notify_all();
    if (s.closed) return;
  }
}

uint64_t BufferFeed::play(int loopedBlocks, bool loop) {
  State &s = *_state;
  std::lock_guard<std::mutex> lock(s.m);
  s.drop();
  s.rewindPending = true;
  s.rewindOrder = 0;
  s.loopedBlocks = loopedBlocks;
  s.loop = loop;
  s.running = true;
  s.exhausted = false;
  s.changed.notify_all();
  return s.generation;
}

bool BufferFeed::current(uint64_t ticket) {
  std::lock_guard<std::mutex> lock(_state->m);
  return _state->generation == ticket && _state->running;
}

void BufferFeed::halt() {
  std::lock_guard<std::mutex> lock(_state->m);
  _state->drop();
  _state->running = false;
  _state->changed.notify_all();
}

void BufferFeed::rewind(int order) {
  State &s = *_state;
  std::lock_guard<std::mutex> lock(s.m);
  s.drop();
  s.rewindPending = true;
  s.rewindOrder = order;
  s.exhausted = false;
  s.changed.notify_all();
}

bool BufferFeed::take(uint8_t *out, bool *end) {
  State &s = *_state;
  bool wait = waitsForDecoder();
  std::unique_lock<std::mutex> lock(s.m);
  if (wait) s.changed.wait(lock, [&] { return s.closed || s.count > 0 || !s.making(); });
  if (s.count == 0) return false;
  const Block &b = s.ring[s.first];
  memcpy(out, b.bytes.data(), kFeedBlockBytes);
  *end = b.end;
  s.first = (s.first + 1) % kAhead;
  s.count--;
  s.changed.notify_all();
  return true;
}

void BufferFeed::close() {
  std::lock_guard<std::mutex> lock(_state->m);
  _state->closed = true;
  _state->drop();
  _state->changed.notify_all();
}

void BufferFeed::waitReady(int blocks, int milliseconds) {
  State &s = *_state;
  bool wait = waitsForDecoder();
  std::unique_lock<std::mutex> lock(s.m);
  auto ready = [&] { return s.closed || s.count >= blocks || !s.making(); };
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
  bool rewind = s.rewindPending;
  int order = s.rewindOrder;
  s.rewindPending = false;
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
