#ifndef BUFFERFEED_H
#define BUFFERFEED_H

// Music made ahead of need. A module's renderer or a stream's decoder can
// take far longer over one buffer than the output may wait (a hostile song
// for seconds, a stream's section change or seek for a good part of one), so
// neither ever runs in the output's thread nor under its lock. Each playing
// module or stream has a feed that makes blocks of PCM into a small ring of
// ready buffers, and the output's refill only copies the next ready one
// over. A late decoder means a silent buffer, after which the music goes on
// where it was; the mixer never waits for it.
//
// Two feeds share this header, one picked when the engine is built:
// - BufferFeed.cpp, on Linux: a thread of its own per feed makes the blocks.
// - BufferFeedInline.cpp, in a web page, where there are no threads: the
//   blocks are made on the thread that asks for them (makeAhead between the
//   output's buffers, waitReady, and, when the ring has run dry, one block
//   inside the refill). The same blocks come in the same order, so the
//   output hears the same bytes either way.
//
// The feed's own mutex is held only for bookkeeping, never while the
// source makes a block, and the feed never takes the output lock: the
// output may call every "cheap" operation below with its lock held.

#include <cstdint>
#include <memory>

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
  // A feed over source, idle (its thread, where it has one, started). Null
  // when no thread can be started.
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
  // False, out untouched, when none is ready. (The feed without a thread
  // makes one here first when none is ready and nobody else is in the
  // source: the only block it ever makes under the output's lock.)
  bool take(uint8_t *out, bool *end);
  // For good: the thread leaves as soon as it is out of the source, and
  // throws away what it was making. The source is freed with the feed.
  void close();
  // The feeds without a thread make a few blocks ahead, each up to a small
  // margin: called by the output after each buffer, with the output lock
  // let go. Nothing for feeds with a thread of their own.
  static void makeAhead();

  // ---- may wait: never from the output ------------------------------------
  // Waits until `blocks` blocks are ready, the feed makes no more, or
  // milliseconds have passed. (Without a thread: makes them here and now.)
  void waitReady(int blocks, int milliseconds);
  // Exclusive use of the source, outside the output lock: waits until the
  // thread (or another caller's block) is out of it, and does a rewind
  // asked for first. The feed leaves it alone until giveBack.
  BlockSource &lend();
  void giveBack();

  BufferFeed(const BufferFeed &) = delete;
  BufferFeed &operator=(const BufferFeed &) = delete;

private:
  struct State;
  explicit BufferFeed(std::unique_ptr<BlockSource> source);
  std::unique_ptr<BlockSource> _source;
  // Each feed's own; the threaded feed keeps its thread here.
  std::unique_ptr<State> _state;
};

} // namespace snd

#endif
