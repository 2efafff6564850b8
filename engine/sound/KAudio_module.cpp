// Module music: tracker modules (IT, XM, S3M, MOD) loaded whole (see
// ModuleSong.h) and rendered 1024 frames at a time into the two 4096-byte
// buffers of the double buffer cycle (moduleCallBack in KAudio.cpp), or into
// a raw file.
//
// Byte order: the song renders host-order samples and the output's handles
// carry big-endian ones. renderModuleBuffer turns each refilled buffer
// big-endian, and nothing else does; renderModuleToFile writes host order.
//
// The loop point: a one-shot render stops there, and renderModuleBlock then
// calls moduleLoopCallBack, as the old player called it from inside its
// render: the play ends and the song goes back to its first order.

#include "KAudio.h"

#include <cstdio>
#include <cstring>

#include "ModuleSong.h"
#include "SoundOutput.h"

namespace {

const int kRate = snd::ModuleSong::rate;
const int kChannels = snd::ModuleSong::channels;
const int kBlockFrames = 1024;
const int kBlockBytes = kBlockFrames * kChannels * 2;
// A file rendered "to the loop point" of a module that never loops (a
// pattern that jumps to itself) ends after this much music all the same.
const unsigned long kMaxSongFrames = 30ul * 60ul * kRate;

// The only byte swap of module music: host order to the output's order.
void toBigEndian16(uint8_t *data, int bytes) {
  for (int i = 0; i + 1 < bytes; i += 2) {
    uint16_t v;
    memcpy(&v, data + i, 2);
    data[i] = (uint8_t)(v >> 8);
    data[i + 1] = (uint8_t)(v & 0xFF);
  }
}

} // namespace

// ---- loading ------------------------------------------------------------------

bool KAudio::loadModule(const char *path) {
  // Reading and parsing the file and rendering the first two buffers all
  // happen before the lock, into handles that no channel knows yet: the
  // output keeps mixing meanwhile. Only the swap below holds the lock.
  char error[256] = "";
  snd::ModuleSong *song = nullptr;
  if (path)
    song = snd::ModuleSong::load(path, error, sizeof error);
  else
    snprintf(error, sizeof error, "%s", "no file name ( loadModule ) ");
  PreparedSound buffers[2];
  uint8_t *data[2] = {nullptr, nullptr};
  if (song) {
    for (int i = 0; i < 2; i++) data[i] = prepareSoundHandle(buffers[i], kChannels, kRate, 16, kBlockBytes);
    // A failure of the second buffer alone does not fail the load.
    if (!data[0]) snprintf(error, sizeof error, "%s", "impossible to create sound buffer ( loadModule ) ");
  }
  bool ok = data[0] != nullptr;
  for (int i = 0; i < 2 && ok; i++) {
    if (!data[i]) continue;
    memset(data[i], 0, kBlockBytes);
    song->render(reinterpret_cast<int16_t *>(data[i]), kBlockFrames, false);
    toBigEndian16(data[i], kBlockBytes);
  }

  snd::SoundHandle *unused[2];
  Unloaded unloaded;
  {
    snd::OutputLock lock;
    snprintf(_fileName, sizeof _fileName, "%s", path ? path : "");
    _kind = kindModule;
    unloaded = unload();
    disposeChannels();
    _playBuffer = 0;
    // Nothing of the old sound plays any more, and no cycle runs until
    // playModule.
    _playing = false;
    _ended = true;
    for (int i = 0; i < 2; i++) {
      unused[i] = _soundHandle[i];
      _soundHandle[i] = nullptr;
      _bufferData[i] = nullptr;
    }
    if (ok && !newChannel(kindModule, 0)) {
      snprintf(error, sizeof error, "%s", "can't create sound channel ( newChannel ) ");
      ok = false;
    }
    if (ok) {
      _song = song;
      fillFormatRecord(_formatRecord, kChannels, kRate);
      _format = &_formatRecord;
      for (int i = 0; i < 2; i++) {
        _soundHandle[i] = buffers[i].handle;
        _bufferData[i] = data[i];
        buffers[i].handle = nullptr;
      }
      _sampleRate = kRate;
      _dataSize = kBlockBytes;
    }
    snprintf(_errorText, 256, "%s", error);
  }
  // Released after the lock: nothing can reach them any more.
  for (int i = 0; i < 2; i++) {
    snd::disposeHandle(unused[i]);
    snd::disposeHandle(buffers[i].handle);
  }
  release(unloaded);
  if (!ok) delete song;
  return ok;
}

// ---- rendering ----------------------------------------------------------------

long KAudio::renderModuleBlock(void *destination, bool stopAtEnd) {
  if (!_song) return 0;
  long frames = _song->render(static_cast<int16_t *>(destination), kBlockFrames, stopAtEnd);
  // The loop point of a one-shot render.
  if (stopAtEnd && frames < kBlockFrames) moduleLoopCallBack(this);
  return frames;
}

void KAudio::renderModuleBuffer(int index) {
  snd::OutputLock lock;
  if (!_channels[0] || !_bufferData[index]) return;
  memset(_bufferData[index], 0, kBlockBytes);
  renderModuleBlock(_bufferData[index], !_moduleLoop);
  toBigEndian16(_bufferData[index], kBlockBytes);
}

void KAudio::restartModule(int order) {
  snd::OutputLock lock;
  if (_song) _song->restart(order);
}

void KAudio::moduleLoopCallBack(KAudio *a) {
  if (a && !a->_moduleLoop) {
    a->_ended = true;
    a->stopModule();
  }
}

// ---- playing --------------------------------------------------------------------

void KAudio::playModule(bool loop) {
  snd::OutputLock lock;
  // Another kind's channel would start that kind's sound on the module's
  // cycle: a module play needs a module.
  if (!_channels[0] || _kind != kindModule) return;
  stopModule();
  _playBuffer = 0;
  // The first two buffers play on through the loop point: the play's own
  // setting takes over from the first refill.
  _moduleLoop = true;
  renderModuleBuffer(0);
  renderModuleBuffer(1);
  snd::play(_channels[0], _soundHandle[0]);
  _moduleLoop = loop;
  snd::doCommand(_channels[0], snd::Command{snd::cmdCallBack, 0, reinterpret_cast<intptr_t>(this)});
  _channelIndex = 0;
  _ended = false;
  _playing = true;
  setVolume(_volume);
}

void KAudio::stopModule() {
  snd::OutputLock lock;
  if (!_channels[0] || _kind != kindModule) return;
  // The flush removes the pending callback command: the cycle ends here.
  stopSequence(_channels[0], false);
  _playing = false;
  // No cycle runs any more: a resume must not report one.
  _ended = true;
  restartModule(0);
}

// ---- rendering to a file --------------------------------------------------------

bool KAudio::renderModuleToFile(const char *path, unsigned long maxBytes) {
  {
    // Without a module there is nothing to render: no empty file is made
    // and reported as written.
    snd::OutputLock lock;
    if (!_channels[0] || _kind != kindModule || !_song) return false;
  }
  FILE *f = path ? fopen(path, "wb") : nullptr;
  if (!f) return false;

  unsigned long limit = maxBytes / 4;
  // Whether the play's cycle runs: the render uses _ended for the loop
  // point and leaves it as the cycle stands afterwards.
  bool cycleRan;
  {
    snd::OutputLock lock;
    cycleRan = !_ended;
    _ended = false;
    // No limit: the song once through, from its first order.
    if (limit == 0) restartModule(0);
    _moduleLoop = false;
  }

  bool ok = true;
  unsigned long total = 0;
  int16_t block[kBlockFrames * kChannels];
  for (;;) {
    long frames;
    bool ended;
    {
      // One block at a time: the output mixes between blocks.
      snd::OutputLock lock;
      memset(block, 0, sizeof block);
      frames = renderModuleBlock(block, true);
      ended = _ended;
    }
    if (frames > 0) total += (unsigned long)frames;
    if (limit != 0 && total > limit) break;
    if (frames <= 0) break;
    // Whole blocks, except the last one of an unlimited render, which
    // stops at the loop point.
    size_t bytes = limit == 0 ? (size_t)frames * kChannels * 2 : sizeof block;
    if (fwrite(block, 1, bytes, f) != bytes) ok = false;
    if (!ok || (limit == 0 && (ended || total >= kMaxSongFrames))) break;
  }
  if (fclose(f) != 0) ok = false;
  {
    snd::OutputLock lock;
    if (!cycleRan) _ended = true;
  }
  return ok;
}
