// Ogg Vorbis streams: the compressed file is held in memory and decoded,
// 4096 bytes of PCM at a time, into the two buffers of the double buffer
// cycle (KAudio.cpp) while they play in turn.
//
// Locking. The decoder reads the image through the object itself (memRead
// and friends use _memData, _memSize and _memPos), and the output thread
// may be refilling the object's current stream from them at any moment. So
// nothing of the object is touched before the output lock is taken: a file
// is read into a buffer of its own first (the slow part, with the lock
// free), and under the lock the old sound is unloaded, the buffer becomes
// the image and the decoder is opened on it. A copy from the caller's
// memory is made under the lock, as one memcpy.

#include "KAudio.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MemorySource.h"
#include "SoundFiles.h"
#include "SoundOutput.h"
#include "VorbisCheck.h"

namespace {

// PCM bytes per buffer of the cycle.
const uint32_t kStreamBufferBytes = 4096;

snd::Command command(uint16_t code, intptr_t param2 = 0) { return snd::Command{code, 0, param2}; }

} // namespace

const ov_callbacks KAudio::_memCallbacks = {memRead, memSeek, memClose, memTell};

// ---- loading ----------------------------------------------------------------------

bool KAudio::loadStream(const char *path) {
  uint32_t size = 0;
  uint8_t *image = snd::readWholeFile(path, &size);
  snd::OutputLock lock;
  snprintf(_fileName, sizeof _fileName, "%s", path ? path : "");
  _kind = kindStream;
  unload();
  _playing = false; // nothing of the old sound plays any more
  if (!image) return false;
  freeMemoryImage();
  _memData = image;
  _memSize = size;
  _memPos = 0;
  return openStream();
}

bool KAudio::loadStreamFromMemory(const void *data, long size) {
  snd::OutputLock lock;
  _kind = kindStream;
  unload();
  _playing = false;
  if (copyToMemory(data, size) == 0) return false;
  return openStream();
}

// The image is the object's from here on: the caller may free its bytes.
// The 1024 bytes past the copy are never read.
long KAudio::copyToMemory(const void *data, long size) {
  freeMemoryImage();
  if (!data || size <= 0 || size > INT32_MAX) return 0;
  _memData = (uint8_t *)malloc((size_t)size + 1024);
  if (!_memData) return 0;
  memcpy(_memData, data, (size_t)size);
  _memPos = 0;
  _memSize = (uint32_t)size;
  return size;
}

// What both loads do once the image is in place: open the decoder on it,
// make the channel and the two buffers, prefill them. A failure leaves the
// object empty (no decoder, no image, no channel), so that it ignores plays.
bool KAudio::openStream() {
  bool ok = snd::vorbisSetupsSafe(_memData, _memSize) &&
            ov_open_callbacks(this, &_vorbisFile, nullptr, 0, _memCallbacks) == 0;
  // A refused open has already been cleared by vorbisfile.
  vorbis_info *info = ok ? ov_info(&_vorbisFile, -1) : nullptr;
  if (ok) _vorbisOpen = true;
  if (info) {
    fillFormatRecord(_formatRecord, info->channels, (int32_t)info->rate);
    _format = &_formatRecord;
    // The decoder's read position stays where the open left it: vorbisfile
    // keeps its own copy of it and skips seeks to where it thinks it is.
    disposeChannels();
    ok = newChannel(kindStream, 0) != nullptr;
    // Both buffers: the cycle writes into each of them.
    for (int i = 0; i < 2 && ok; i++) {
      _bufferData[i] = makeSoundHandle(info->channels, (uint32_t)info->rate, 16, kStreamBufferBytes, i);
      ok = _bufferData[i] != nullptr;
    }
  } else {
    ok = false;
  }
  if (!ok) {
    unload();
    _format = nullptr;
    _bufferData[0] = _bufferData[1] = nullptr;
    return false;
  }
  ov_time_seek(&_vorbisFile, 0.0);
  _playBuffer = 0;
  _lastStreamBuffer = -1;
  fillStreamBuffer(0);
  fillStreamBuffer(1);
  // No cycle runs until playStream.
  _ended = true;
  return true;
}

// ---- the memory source --------------------------------------------------------------

size_t KAudio::memRead(void *destination, size_t size, size_t count, void *source) {
  KAudio *a = static_cast<KAudio *>(source);
  if (!a) return (size_t)-1;
  return (size_t)snd::memoryRead(a->_memData, a->_memSize, a->_memPos, destination, size, count);
}

int KAudio::memSeek(void *source, ogg_int64_t offset, int whence) {
  KAudio *a = static_cast<KAudio *>(source);
  if (!a) return -1;
  return snd::memorySeek(a->_memSize, a->_memPos, offset, whence);
}

// The image stays with the object until unload.
int KAudio::memClose(void *) { return 0; }

long KAudio::memTell(void *source) {
  KAudio *a = static_cast<KAudio *>(source);
  if (!a) return -1;
  return (long)a->_memPos;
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
  memset(buffer, 0, kStreamBufferBytes);
  if (!_vorbisOpen) return;
  uint32_t offset = 0;
  long got = 0;
  int section = 0;
  while (offset < kStreamBufferBytes) {
    got = ov_read(&_vorbisFile, (char *)buffer + offset, (int)(kStreamBufferBytes - offset), 1, 2, 1, &section);
    if (got <= 0) break;
    offset += (uint32_t)got;
  }
  if (got < 0) {
    // A decoding error: this buffer is silent, the next one goes on after
    // the fault.
    memset(buffer, 0, kStreamBufferBytes);
  } else if (got == 0) {
    // The end: the rest of this buffer stays silent.
    if (_loop)
      ov_time_seek(&_vorbisFile, 0.0);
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
  if (!_channels[0] || _kind != kindStream || !_vorbisOpen) return;
  stopStream();
  ov_time_seek(&_vorbisFile, 0.0);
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
