// Module music: tracker modules (IT, XM, S3M, MOD) loaded whole by DUMB and
// rendered 1024 frames at a time into the two 4096-byte buffers of the
// double buffer cycle (moduleCallBack in KAudio.cpp), or into a raw file.
//
// Byte order: duh_render gives host-order samples and the output's handles
// carry big-endian ones. renderModuleBuffer turns each refilled buffer
// big-endian, and nothing else does; renderModuleToFile writes host order.
//
// Renderers: restartModule replaces the renderer, also from the loop
// callback, which runs inside duh_render on the renderer it replaces. That
// one is kept until the render returns (renderModuleBlock); every other
// renderer is released as soon as it is replaced. The module and its
// renderers go at the next load, at unload and at destruction.

#include "KAudio.h"

#include <dumb.h>

#include <cstdio>
#include <cstring>

#include "ModuleLoad.h"
#include "SoundOutput.h"

namespace {

const int kRate = 44100;
const int kChannels = 2;
const int kBlockFrames = 1024;
const int kBlockBytes = kBlockFrames * kChannels * 2;
const float kStep = 65536.0f / 44100.0f;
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

bool setLoopCallBack(DUH_SIGRENDERER *renderer, int (*callback)(void *), void *data) {
  DUMB_IT_SIGRENDERER *it = renderer ? duh_get_it_sigrenderer(renderer) : nullptr;
  if (!it) return false;
  dumb_it_set_loop_callback(it, callback, data);
  return true;
}

} // namespace

// ---- loading ------------------------------------------------------------------

bool KAudio::loadModule(const char *path) {
  // Reading and parsing the file, starting the renderer and rendering the
  // first two buffers all happen before the lock, into handles that no
  // channel knows yet: the output keeps mixing meanwhile. Only the swap
  // below holds the lock.
  char error[256] = "";
  DUH *duh = nullptr;
  if (path)
    duh = snd::loadModuleFile(path, error, sizeof error);
  else
    snprintf(error, sizeof error, "%s", "no file name ( loadModule ) ");
  DUH_SIGRENDERER *renderer = duh ? duh_start_sigrenderer(duh, 0, kChannels, 0) : nullptr;
  if (duh && !renderer) snprintf(error, sizeof error, "%s", "can't start the module's renderer ( loadModule ) ");
  PreparedSound buffers[2];
  uint8_t *data[2] = {nullptr, nullptr};
  if (renderer) {
    for (int i = 0; i < 2; i++) data[i] = prepareSoundHandle(buffers[i], kChannels, kRate, 16, kBlockBytes);
    // A failure of the second buffer alone does not fail the load.
    if (!data[0]) snprintf(error, sizeof error, "%s", "impossible to create sound buffer ( loadModule ) ");
  }
  bool ok = data[0] != nullptr;
  for (int i = 0; i < 2 && ok; i++) {
    if (!data[i]) continue;
    memset(data[i], 0, kBlockBytes);
    duh_render(renderer, 16, 0, 1.0f, kStep, kBlockFrames, data[i]);
    toBigEndian16(data[i], kBlockBytes);
  }

  snd::SoundHandle *unused[2];
  {
    snd::OutputLock lock;
    snprintf(_fileName, sizeof _fileName, "%s", path ? path : "");
    _kind = kindModule;
    unload();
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
      _duh = duh;
      _sigRenderer = renderer;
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
  if (!ok) {
    if (renderer) duh_end_sigrenderer(renderer);
    if (duh) unload_duh(duh);
  }
  return ok;
}

void KAudio::releaseModule() {
  if (_sigRenderer) duh_end_sigrenderer(_sigRenderer);
  if (_retiredRenderer) duh_end_sigrenderer(_retiredRenderer);
  if (_duh) unload_duh(_duh);
  _sigRenderer = nullptr;
  _retiredRenderer = nullptr;
  _renderingRenderer = nullptr;
  _duh = nullptr;
}

// ---- rendering ----------------------------------------------------------------

long KAudio::renderModuleBlock(void *destination) {
  if (!_sigRenderer) return 0;
  _renderingRenderer = _sigRenderer;
  long frames = duh_render(_sigRenderer, 16, 0, 1.0f, kStep, kBlockFrames, destination);
  _renderingRenderer = nullptr;
  // The render has returned: a renderer replaced inside it is free to go.
  if (_retiredRenderer) {
    duh_end_sigrenderer(_retiredRenderer);
    _retiredRenderer = nullptr;
  }
  return frames;
}

void KAudio::renderModuleBuffer(int index) {
  snd::OutputLock lock;
  if (!_channels[0] || !_bufferData[index]) return;
  memset(_bufferData[index], 0, kBlockBytes);
  renderModuleBlock(_bufferData[index]);
  toBigEndian16(_bufferData[index], kBlockBytes);
}

void KAudio::retireRenderer(DUH_SIGRENDERER *renderer) {
  if (!renderer) return;
  if (renderer == _renderingRenderer)
    _retiredRenderer = renderer;
  else
    duh_end_sigrenderer(renderer);
}

void KAudio::restartModule(int order) {
  snd::OutputLock lock;
  if (!_duh || !_sigRenderer) return;
  DUH_SIGRENDERER *fresh = dumb_it_start_at_order(_duh, kChannels, order);
  // Without memory for a new one the old renderer plays on.
  if (!fresh) return;
  retireRenderer(_sigRenderer);
  _sigRenderer = fresh;
}

int KAudio::moduleLoopCallBack(void *data) {
  KAudio *a = static_cast<KAudio *>(data);
  if (a && !a->_moduleLoop) {
    a->_ended = true;
    a->stopModule();
  }
  return 0;
}

// The same, but the render in progress ends at the loop point instead of
// going on with the module's start: a file rendered without a limit holds
// the song once through.
int KAudio::moduleEndCallBack(void *data) {
  moduleLoopCallBack(data);
  return 1;
}

// ---- playing --------------------------------------------------------------------

void KAudio::playModule(bool loop) {
  snd::OutputLock lock;
  // Another kind's channel would start that kind's sound on the module's
  // cycle: a module play needs a module.
  if (!_channels[0] || _kind != kindModule) return;
  stopModule();
  _playBuffer = 0;
  renderModuleBuffer(0);
  renderModuleBuffer(1);
  snd::play(_channels[0], _soundHandle[0]);
  _moduleLoop = loop;
  if (!loop) setLoopCallBack(_sigRenderer, moduleLoopCallBack, this);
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
    if (!_channels[0] || _kind != kindModule || !_sigRenderer) return false;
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
    if (limit == 0) {
      // No limit: the song once through, from its first order.
      restartModule(0);
      setLoopCallBack(_sigRenderer, moduleEndCallBack, this);
    } else {
      setLoopCallBack(_sigRenderer, moduleLoopCallBack, this);
    }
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
      frames = renderModuleBlock(block);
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
