// Ogg Vorbis streams: the compressed file is held in memory and decoded,
// 4096 bytes of PCM at a time, into the two buffers of the double buffer
// cycle (KAudio.cpp) while they play in turn.
//
// Locking. The output thread may be refilling the object's current stream
// at any moment, under the output lock. So a load does all of its work
// before it takes the lock: reading or copying the file into an image of
// its checked pages (OggImage.h), opening a decoder on that image (a
// StreamDecoder of its own, not yet the object's) and making and filling
// the two buffers. Under the lock the old sound is unloaded and the new
// decoder and buffers are put in by their addresses; the old decoder and
// buffers are released after the lock is let go.

#include "KAudio.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "OggImage.h"
#include "SoundOutput.h"
#include "StreamDecoder.h"

namespace {

// PCM bytes per buffer of the cycle.
const uint32_t kStreamBufferBytes = 4096;

snd::Command command(uint16_t code, intptr_t param2 = 0) { return snd::Command{code, 0, param2}; }

// Decodes into one buffer from where the decoder stands, 16-bit signed
// big-endian. Gives the last ov_read result: 0 at the end of the stream,
// negative after a decoding error (the buffer is then silent).
long decodeBuffer(OggVorbis_File *vf, uint8_t *buffer) {
  memset(buffer, 0, kStreamBufferBytes);
  uint32_t offset = 0;
  long got = 0;
  int section = 0;
  while (offset < kStreamBufferBytes) {
    got = ov_read(vf, (char *)buffer + offset, (int)(kStreamBufferBytes - offset), 1, 2, 1, &section);
    if (got <= 0) break;
    offset += (uint32_t)got;
  }
  // A decoding error: this buffer is silent, the next one goes on after
  // the fault.
  if (got < 0) memset(buffer, 0, kStreamBufferBytes);
  return got;
}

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
  PreparedSound buffers[2];
  uint8_t *data[2] = {nullptr, nullptr};
  bool ok = d != nullptr;
  // Both buffers: the cycle writes into each of them.
  for (int i = 0; i < 2 && ok; i++) {
    data[i] = prepareSoundHandle(buffers[i], d->channels, (uint32_t)d->rate, 16, kStreamBufferBytes);
    if (!data[i]) {
      snprintf(error, 256, "%s", buffers[i].errorText);
      ok = false;
    }
  }
  if (ok) {
    // The decoder's read position stays where the open left it: vorbisfile
    // keeps its own copy of it and skips seeks to where it thinks it is.
    ov_time_seek(&d->vf, 0.0);
    decodeBuffer(&d->vf, data[0]);
    decodeBuffer(&d->vf, data[1]);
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
      _stream = d;
      d = nullptr;
      fillFormatRecord(_formatRecord, _stream->channels, (int32_t)_stream->rate);
      _format = &_formatRecord;
      for (int i = 0; i < 2; i++) {
        _soundHandle[i] = buffers[i].handle;
        _bufferData[i] = data[i];
        buffers[i].handle = nullptr;
      }
      _sampleRate = (int32_t)_stream->rate;
      _dataSize = kStreamBufferBytes;
    }
    _playBuffer = 0;
    _lastStreamBuffer = -1;
    // No cycle runs until playStream.
    _ended = true;
    snprintf(_errorText, 256, "%s", ok ? "" : error);
  }
  release(unloaded);
  snd::closeStreamDecoder(d);
  for (int i = 0; i < 2; i++) {
    snd::disposeHandle(unused[i]);
    snd::disposeHandle(buffers[i].handle);
  }
  return ok;
}

// ---- the refill step ------------------------------------------------------------------

// Runs in the output thread (from streamCallBack) and from playStream, with
// the output lock held either way. Each call stands for one buffer of play
// time, whatever the decoder does, so a stream that fails on every refill
// stays silent in real time and never holds the output thread.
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
  if (!_stream) {
    memset(buffer, 0, kStreamBufferBytes);
    return;
  }
  if (decodeBuffer(&_stream->vf, buffer) == 0) {
    // The end: the rest of this buffer stays silent.
    if (_loop)
      ov_time_seek(&_stream->vf, 0.0);
    else
      _lastStreamBuffer = index;
  }
}

void KAudio::clearStreamBuffer(int index) {
  if (_channels[0] && _soundHandle[index] && _bufferData[index]) memset(_bufferData[index], 0, kStreamBufferBytes);
}

// ---- playing ----------------------------------------------------------------------------

void KAudio::playStream(bool loop) {
  snd::OutputLock lock;
  // Only a stream: a sample's channel has the sample's routine.
  if (!_channels[0] || _kind != kindStream || !_stream) return;
  stopStream();
  ov_time_seek(&_stream->vf, 0.0);
  _playBuffer = 0;
  _lastStreamBuffer = -1;
  // Both find _ended set by the stop, so both buffers start silent.
  fillStreamBuffer(0);
  fillStreamBuffer(1);
  _ended = false;
  _loop = loop;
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
  clearStreamBuffer(0);
  clearStreamBuffer(1);
  _playing = false;
  _ended = true;
}
