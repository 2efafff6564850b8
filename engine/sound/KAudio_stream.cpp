// Ogg Vorbis streams: the compressed file is held in memory and decoded,
// 4096 bytes of PCM at a time, into the two buffers of the double buffer
// cycle (KAudio.cpp) while they play in turn.
//
// Decoding. The stream's own thread decodes ahead of the cycle (its feed,
// BufferFeed.h): every decode, section change and seek, the rewind of a
// play and of a loop included, happens there, and a refill only copies a
// ready block. So the output never waits for vorbisfile.
//
// Loading. A load does all of its work before it takes the lock: reading
// or copying the file into an image of its checked pages (OggImage.h),
// opening a decoder on that image, making and filling the two buffers and
// starting the feed. Under the lock the old sound is unloaded and the new
// feed and buffers are put in by their addresses; the old ones are
// released after the lock is let go.

#include "KAudio.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BlockSources.h"
#include "OggImage.h"
#include "SoundOutput.h"
#include "StreamDecoder.h"

namespace {

// PCM bytes per buffer of the cycle.
const uint32_t kStreamBufferBytes = snd::kFeedBlockBytes;

snd::Command command(uint16_t code, intptr_t param2 = 0) { return snd::Command{code, 0, param2}; }

} // namespace

// ---- loading ----------------------------------------------------------------------

bool KAudio::loadStream(const char *path) {
  char error[256] = "";
  snd::OggImage image;
  if (!path)
    snprintf(error, sizeof error, "%s", "no file name ( loadStream ) ");
  else
    snd::oggImageFromFile(path, image, error, sizeof error);
  return installStream(path ? path : "", image.data, image.size, error);
}

// The image is the object's own copy of the pages: the caller may free its
// bytes as soon as this returns.
bool KAudio::loadStreamFromMemory(const void *data, long size) {
  char error[256] = "";
  snd::OggImage image;
  if (!data || size <= 0)
    snprintf(error, sizeof error, "%s", "no data ( loadStreamFromMemory ) ");
  else
    snd::oggImageFromMemory((const uint8_t *)data, (size_t)size, image, error, sizeof error);
  return installStream(nullptr, image.data, image.size, error);
}

// What both loads do once the image is made (null when it could not be,
// with the reason in error): open the decoder on it, make the two buffers
// and fill them, then swap them in. A failure leaves the object empty (no
// decoder, no channel), so that it ignores plays.
bool KAudio::installStream(const char *fileName, uint8_t *image, uint32_t size, char *error) {
  snd::StreamDecoder *d = image ? snd::openStreamDecoder(image, size, true, error, 256) : nullptr;
  std::unique_ptr<snd::StreamBlocks> source(d ? new snd::StreamBlocks(d) : nullptr);
  int channels = d ? d->channels : 0;
  long rate = d ? d->rate : 0;
  PreparedSound buffers[2];
  uint8_t *data[2] = {nullptr, nullptr};
  bool ok = d != nullptr;
  // Both buffers: the cycle writes into each of them.
  for (int i = 0; i < 2 && ok; i++) {
    data[i] = prepareSoundHandle(buffers[i], channels, (uint32_t)rate, 16, kStreamBufferBytes);
    if (!data[i]) {
      snprintf(error, 256, "%s", buffers[i].errorText);
      ok = false;
    }
  }
  std::shared_ptr<snd::BufferFeed> feed;
  if (ok) {
    source->rewind(0);
    source->fill(data[0], false);
    source->fill(data[1], false);
    feed = snd::BufferFeed::start(std::move(source));
    if (!feed) {
      snprintf(error, 256, "%s", "can't start the stream's decoder ( loadStream ) ");
      ok = false;
    }
  }

  Unloaded unloaded;
  snd::SoundHandle *unused[2];
  {
    snd::OutputLock lock;
    if (fileName) snprintf(_fileName, sizeof _fileName, "%s", fileName);
    _kind = kindStream;
    unloaded = unload();
    _playing = false;  // nothing of the old sound plays any more
    for (int i = 0; i < 2; i++) {
      unused[i] = _soundHandle[i];
      _soundHandle[i] = nullptr;
      _bufferData[i] = nullptr;
    }
    _format = nullptr;
    if (ok && !newChannel(kindStream, 0)) {
      snprintf(error, 256, "%s", "can't create sound channel ( newChannel ) ");
      ok = false;
    }
    if (ok) {
      _feed = std::move(feed);
      fillFormatRecord(_formatRecord, channels, (int32_t)rate);
      _format = &_formatRecord;
      for (int i = 0; i < 2; i++) {
        _soundHandle[i] = buffers[i].handle;
        _bufferData[i] = data[i];
        buffers[i].handle = nullptr;
      }
      _sampleRate = (int32_t)rate;
      _dataSize = kStreamBufferBytes;
    }
    _playBuffer = 0;
    _lastStreamBuffer = -1;
    // No cycle runs until playStream.
    _ended = true;
    snprintf(_errorText, 256, "%s", ok ? "" : error);
  }
  release(unloaded);
  for (int i = 0; i < 2; i++) {
    snd::disposeHandle(unused[i]);
    snd::disposeHandle(buffers[i].handle);
  }
  return ok;
}

// ---- the refill step ------------------------------------------------------------------

// Runs in the output thread (from streamCallBack) and from playStream, with
// the output lock held either way. Each call stands for one buffer of play
// time, whatever the decoder does: it only copies a block the stream's
// thread has decoded, or leaves the buffer silent when none is ready yet
// (the music then comes with the next one).
void KAudio::fillStreamBuffer(int index) {
  if (!_channels[0]) return;
  if (_ended) {
    stopStream();
    return;
  }
  uint8_t *buffer = _bufferData[index];
  if (!buffer) return;
  if (_lastStreamBuffer >= 0) {
    // The end of a one-shot stream is decoded. When the buffer holding it
    // comes round again it has been heard whole: the play is over. Until
    // then this buffer follows it, silent.
    if (index == _lastStreamBuffer) {
      stopStream();
      return;
    }
    memset(buffer, 0, kStreamBufferBytes);
    return;
  }
  bool end = false;
  if (!_feed || !_feed->take(buffer, &end)) memset(buffer, 0, kStreamBufferBytes);
  // The end of a one-shot stream; a looped one starts again on its own.
  if (end) _lastStreamBuffer = index;
}

void KAudio::clearStreamBuffer(int index) {
  if (_channels[0] && _soundHandle[index] && _bufferData[index]) memset(_bufferData[index], 0, kStreamBufferBytes);
}

// ---- playing ----------------------------------------------------------------------------

void KAudio::playStream(bool loop) {
  snd::OutputLock lock;
  // Only a stream: a sample's channel has the sample's routine.
  if (!_channels[0] || _kind != kindStream || !_feed) return;
  stopStream();
  _playBuffer = 0;
  _lastStreamBuffer = -1;
  // Both find _ended set by the stop, so both buffers start silent.
  fillStreamBuffer(0);
  fillStreamBuffer(1);
  _ended = false;
  _loop = loop;
  // The stream's thread seeks to the start and decodes ahead from there,
  // while the two silent buffers play.
  _feed->play(0, loop);
  snd::play(_channels[0], _soundHandle[0]);
  _channelIndex = 0;
  snd::doCommand(_channels[0], command(snd::cmdCallBack, reinterpret_cast<intptr_t>(this)));
  _playing = true;
  setVolume(_volume);
}

// The whole stop sequence acts at once. Queued behind the cycle, a flush
// would leave the cycle's pending callback in front of it; a play that
// follows at once makes _playing true again, and that stale callback would
// then run a second cycle beside the new one.
void KAudio::stopStream() {
  snd::OutputLock lock;
  if (!_channels[0] || _kind != kindStream) return;
  stopSequence(_channels[0], false);
  if (_feed) _feed->halt();
  clearStreamBuffer(0);
  clearStreamBuffer(1);
  _playing = false;
  _ended = true;
}
