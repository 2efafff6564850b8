/*
 * Keeps a feed's ring of ready blocks and the state of its play. Play, halt, rewind and close each
 * drop what is ready and raise the generation; begin gives a maker the current order, and finish
 * keeps the block only if the generation still matches. Callers hold the feed's mutex around each
 * call.
 */
#include "FeedRing.h"

#include <cstring>

namespace snd {

uint64_t FeedRing::play(int loopedBlocks, bool loop) {
  drop();
  _rewindPending = true;
  _rewindOrder = 0;
  _loopedBlocks = loopedBlocks;
  _loop = loop;
  _running = true;
  _exhausted = false;
  return _generation;
}

void FeedRing::halt() {
  drop();
  _running = false;
}

void FeedRing::rewind(int order) {
  drop();
  _rewindPending = true;
  _rewindOrder = order;
  _exhausted = false;
}

void FeedRing::close() {
  _closed = true;
  drop();
}

BlockOrder FeedRing::begin() {
  // With play(2, false), the first two finished blocks are begun with loop true; from the third
  // on, loop is false and the sound may end.
  BlockOrder o{_generation, _rewindPending, _rewindOrder, _loopedBlocks > 0 || _loop};
  _rewindPending = false;
  return o;
}

void FeedRing::finish(const BlockOrder &order, const FeedBlock &made) {
  if (_closed || order.generation != _generation) return;
  if (_loopedBlocks > 0) _loopedBlocks--;
  // Makers begin only after wantsBlock saw the count below capacity.
  _ring[(_first + _count) % capacity] = made;
  _count++;
  if (made.end) _exhausted = true;
}

bool FeedRing::takeRewind(int *order) {
  if (!_rewindPending) return false;
  _rewindPending = false;
  *order = _rewindOrder;
  return true;
}

bool FeedRing::take(uint8_t *out, bool *end) {
  if (_count == 0) return false;
  const FeedBlock &b = _ring[_first];
  memcpy(out, b.bytes.data(), kFeedBlockBytes);
  *end = b.end;
  _first = (_first + 1) % capacity;
  _count--;
  return true;
}

} // namespace snd
