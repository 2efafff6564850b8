#include "BlockSources.h"

#include <cstring>

#include "ModuleSong.h"
#include "StreamDecoder.h"

namespace snd {

namespace {

// Host order, as the song renders, to the output's big-endian order.
void toBigEndian16(uint8_t *data, uint32_t bytes) {
  for (uint32_t i = 0; i + 1 < bytes; i += 2) {
    uint16_t v;
    memcpy(&v, data + i, 2);
    data[i] = (uint8_t)(v >> 8);
    data[i + 1] = (uint8_t)(v & 0xFF);
  }
}

} // namespace

// ---- modules ----------------------------------------------------------------

ModuleBlocks::~ModuleBlocks() { delete _song; }

bool ModuleBlocks::fill(uint8_t *block, bool loop) {
  const int frames = (int)(kFeedBlockBytes / (2 * ModuleSong::channels));
  memset(block, 0, kFeedBlockBytes);
  long made = _song->render(reinterpret_cast<int16_t *>(block), frames, !loop);
  toBigEndian16(block, kFeedBlockBytes);
  return !loop && made < frames;
}

void ModuleBlocks::rewind(int order) { _song->restart(order); }

// ---- streams ----------------------------------------------------------------

StreamBlocks::~StreamBlocks() { closeStreamDecoder(_decoder); }

bool StreamBlocks::fill(uint8_t *block, bool loop) {
  memset(block, 0, kFeedBlockBytes);
  uint32_t offset = 0;
  long got = 0;
  int section = 0;
  while (offset < kFeedBlockBytes) {
    got = ov_read(&_decoder->vf, (char *)block + offset, (int)(kFeedBlockBytes - offset), 1, 2, 1, &section);
    if (got <= 0) break;
    offset += (uint32_t)got;
  }
  if (got < 0) memset(block, 0, kFeedBlockBytes);
  if (got != 0) return false;
  // The end: the rest of this block stays silent, and a loop starts again
  // with the next one.
  if (!loop) return true;
  rewind(0);
  return false;
}

// vorbisfile keeps its own copy of the read position and skips a seek to
// where it thinks it stands: the open leaves it there, so every load
// rewinds once before it decodes.
void StreamBlocks::rewind(int) { ov_time_seek(&_decoder->vf, 0.0); }

} // namespace snd
