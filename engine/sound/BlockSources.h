#ifndef BLOCKSOURCES_H
#define BLOCKSOURCES_H

// The two kinds of music a feed makes blocks from (BufferFeed.h): a
// module's song and a stream's decoder, each owned by its source.

#include "BufferFeed.h"

namespace snd {

class ModuleSong;
struct StreamDecoder;

class ModuleBlocks : public BlockSource {
public:
  explicit ModuleBlocks(ModuleSong *song) : _song(song) {}
  ~ModuleBlocks() override;
  // With loop false, the render stops at the song's loop point.
  bool fill(uint8_t *block, bool loop) override;
  void rewind(int order) override;
  // For a render of its own (to a file) while the feed lends it.
  ModuleSong &song() { return *_song; }

private:
  ModuleSong *_song;
};

class StreamBlocks : public BlockSource {
public:
  explicit StreamBlocks(StreamDecoder *decoder) : _decoder(decoder) {}
  ~StreamBlocks() override;
  // A decoding error leaves the block silent; the next one goes on after
  // the fault.
  bool fill(uint8_t *block, bool loop) override;
  void rewind(int order) override;

private:
  StreamDecoder *_decoder;
};

} // namespace snd

#endif
