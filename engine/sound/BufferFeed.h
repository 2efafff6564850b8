#ifndef BUFFERFEED_H
#define BUFFERFEED_H

// Music made ahead of need. A module's renderer or a stream's decoder can
// take far longer over one buffer than the output may wait (a hostile song
// for seconds, a stream's section change or seek for a good part of one), so
// neither ever runs in the output's thread nor under its lock. Each playing
// module or stream has a feed: a thread of its own that makes blocks of PCM
// into a small ring of ready buffers, and the output's refill only copies
// the next ready one over. A late decoder means a silent buffer, after which
// the music goes on where it was; the mixer never waits for it.
//
// The feed's own mutex is held only for bookkeeping, never while the
// source makes a block, and the feed never takes the output lock: the
// output may call every "cheap" operation below with its lock held.

#include <cstdint>
#include <memory>
#include <thread>

namespace snd {

// Bytes of PCM in every block: one buffer of the double buffer cycle.
const uint32_t kFeedBlockBytes = 4096;

// What a feed makes its blocks from. Only one thread uses it at a time.
class BlockSource {
public:
  virtual ~BlockSource() {}
  // One block as the output's handles carry it (16-bit big-endian), zeroed
  // first, from where the sound stands. With loop false, true when the
  // block reached the sound's end: the rest of it is silent and nothing
  // follows until a rewind. With loop true the sound goes on from its
  // start (a module: from where it loops).
  virtual bool fill(uint8_t *block, bool loop) = 0;
  // Back to the start (a module: of the given order).
  virtual void rewind(int order) = 0;
};

class BufferFeed {
public:
  // A feed over source, with its thread started and idle. Null when no
  // thread can be started.
  static std::shared_ptr<BufferFeed> start(std::unique_ptr<BlockSource> source);
  ~BufferFeed();

  // ---- cheap: never wait for the source -----------------------------------
  // Begins a play from the start: the first loopedBlocks blocks go on
  // through the end whatever loop says. Gives the play's ticket.
  uint64_t play(int loopedBlocks, bool loop);
  // Whether the play of that ticket is still the feed's (no play, halt or
  // rewind since).
  bool current(uint64_t ticket);
  // Nothing more is made until the next play; what is ready is dropped.
  void halt();
  // What is ready is dropped, and the sound goes back to the start of the
  // order before the next block is made from it.
  void rewind(int order);
  // Copies the next ready block to out, with whether it reached the end.
  // False, out untouched, when none is ready.
  bool take(uint8_t *out, bool *end);
  // For good: the thread leaves as soon as it is out of the source, and
  // throws away what it was making. The source is freed with the feed.
  void close();

  // ---- may wait: never from the output ------------------------------------
  // Waits until `blocks` blocks are ready, the feed makes no more, or
  // milliseconds have passed.
  void waitReady(int blocks, int milliseconds);
  // Exclusive use of the source, outside the output lock: waits until the
  // thread is out of it, and does a rewind asked for first. The thread
  // leaves it alone until giveBack.
  BlockSource &lend();
  void giveBack();

  BufferFeed(const BufferFeed &) = delete;
  BufferFeed &operator=(const BufferFeed &) = delete;

private:
  struct State;
  explicit BufferFeed(std::unique_ptr<BlockSource> source);
  static void run(BufferFeed *self);
  std::unique_ptr<BlockSource> _source;
  std::unique_ptr<State> _state;
  std::thread _thread;
};

} // namespace snd

#endif
