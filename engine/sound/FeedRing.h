#ifndef FEEDRING_H
#define FEEDRING_H

// The bookkeeping of a feed (BufferFeed.h), whoever makes its blocks: the
// ring of ready blocks, what the current play asks for, and the generation
// that throws away a block begun before a play, halt, rewind or close.
// Both feeds keep one under their own mutex; it never waits and never
// touches the source.

#include <array>
#include <cstdint>

#include "BufferFeed.h"

namespace snd {

struct FeedBlock {
  std::array<uint8_t, kFeedBlockBytes> bytes;
  bool end = false;
};

// What a block in the making was begun for.
struct BlockOrder {
  uint64_t generation;
  bool rewind; // the source goes back to `order` first
  int order;
  bool loop;
};

class FeedRing {
public:
  // Blocks made ahead: about 190 ms of 44.1 kHz stereo, enough to ride out
  // a busy machine's scheduling, and little to throw away at a stop.
  static const int capacity = 8;

  // As BufferFeed's operations of the same names.
  uint64_t play(int loopedBlocks, bool loop);
  bool current(uint64_t ticket) const { return _generation == ticket && _running; }
  void halt();
  void rewind(int order);
  void close();
  bool closed() const { return _closed; }

  // A play wants blocks and has not reached its one-shot end.
  bool making() const { return _running && !_exhausted; }
  // Room for one more block of a play, and the feed still open: a block
  // made after the close would be thrown away, and its maker never done.
  bool wantsBlock() const { return !_closed && making() && _count < capacity; }
  int ready() const { return _count; }

  // Starts a block: takes the rewind asked for, if any.
  BlockOrder begin();
  // Puts the block made for `order` in the ring, unless a play, halt,
  // rewind or close came since it began.
  void finish(const BlockOrder &order, const FeedBlock &made);
  // The rewind asked for, taken by whoever borrows the source.
  bool takeRewind(int *order);
  // Copies the next ready block out, with whether it reached the end; false
  // when none is ready.
  bool take(uint8_t *out, bool *end);

private:
  void drop() {
    _first = _count = 0;
    _generation++;
  }
  std::array<FeedBlock, capacity> _ring;
  int _first = 0, _count = 0;
  uint64_t _generation = 0;
  bool _running = false;   // a play wants blocks
  bool _exhausted = false; // the last block made reached a one-shot end
  bool _rewindPending = false;
  int _rewindOrder = 0;
  int _loopedBlocks = 0;
  bool _loop = false;
  bool _closed = false;
};

} // namespace snd

#endif
