// Module music: tracker modules (IT, XM, S3M, MOD) loaded whole (see
// ModuleSong.h) and rendered 1024 frames at a time into the two 4096-byte
// buffers of the double buffer cycle (moduleCallBack in KAudio.cpp), or into
// a raw file.
//
// The song renders on its feed's thread, ahead of the cycle (BufferFeed.h):
// a refill only copies a ready block. A render to a file borrows the song
// from the feed and renders on the caller's thread; neither holds the
// output lock while the library works.
//
// Byte order: the song renders host-order samples and the output's handles
// carry big-endian ones. The feed's blocks are big-endian (BlockSources.h);
// renderModuleToFile writes host order.
//
// The loop point: a one-shot render stops there, and moduleLoopCallBack
// runs when the block that reached it is handed over, as the old player
// called it from inside its render: the play ends and the song goes back
// to its first order.

#include "KAudio.h"

#include <cstdio>
#include <cstring>

#include "BlockSources.h"
#include "ModuleSong.h"
#include "SoundOutput.h"

namespace {

const int kRate = snd::ModuleSong::rate;
const int kChannels = snd::ModuleSong::channels;
const int kBlockFrames = 1024;
const int kBlockBytes = kBlockFrames * kChannels * 2;
static_assert(kBlockBytes == (int)snd::kFeedBlockBytes, "a module block is one buffer of the cycle");
// A file rendered "to the loop point" of a module that never loops (a
// pattern that jumps to itself) ends after this much music all the same.
const unsigned long kMaxSongFrames = 30ul * 60ul * kRate;
// How long playModule gives the song's thread to make the opening buffers
// before the play starts (silent until they come).
const int kOpeningWaitMs = 100;

} // namespace

// ---- loading ------------------------------------------------------------------

bool KAudio::loadModule(const char *path) {
  // Reading and parsing the file, rendering the first two buffers and
  // starting the song's thread all happen before the lock, into handles
  // that no channel knows yet: the output keeps mixing meanwhile. Only the
  // swap below holds the lock.
  char error[256] = "";
  std::unique_ptr<snd::ModuleBlocks> source;
  if (path) {
    snd::ModuleSong *song = snd::ModuleSong::load(path, error, sizeof error);
    if (song) source.reset(new snd::ModuleBlocks(song));
  } else {
    snprintf(error, sizeof error, "%s", "no file name ( loadModule ) ");
  }
  PreparedSound buffers[2];
  uint8_t *data[2] = {nullptr, nullptr};
  if (source) {
    for (int i = 0; i < 2; i++) data[i] = prepareSoundHandle(buffers[i], kChannels, kRate, 16, kBlockBytes);
    // A failure of the second buffer alone does not fail the load.
    if (!data[0]) snprintf(error, sizeof error, "%s", "impossible to create sound buffer ( loadModule ) ");
  }
  bool ok = data[0] != nullptr;
  for (int i = 0; i < 2 && ok; i++)
    if (data[i]) source->fill(data[i], true);
  std::shared_ptr<snd::BufferFeed> feed;
  if (ok) {
    feed = snd::BufferFeed::start(std::move(source));
    if (!feed) {
      snprintf(error, sizeof error, "%s", "can't start the module's renderer ( loadModule ) ");
      ok = false;
    }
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
      _feed = std::move(feed);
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
  return ok;
}

// ---- the refill step ------------------------------------------------------------

// Runs in the output thread (from moduleCallBack) and from playModule, with
// the output lock held either way: it only copies what the song's thread
// has made.
void KAudio::renderModuleBuffer(int index) {
  snd::OutputLock lock;
  if (!_channels[0] || !_bufferData[index]) return;
  bool end = false;
  // A late renderer: this buffer is silent, and the music it was to hold
  // comes with the next one.
  if (!_feed || !_feed->take(_bufferData[index], &end)) memset(_bufferData[index], 0, kBlockBytes);
  if (end) moduleLoopCallBack(this);
}

// The song goes back to the order before its thread (or a render to a
// file) makes anything more of it.
void KAudio::restartModule(int order) {
  snd::OutputLock lock;
  if (_feed) _feed->rewind(order);
}

void KAudio::moduleLoopCallBack(KAudio *a) {
  if (a && !a->_moduleLoop) {
    a->_ended = true;
    a->stopModule();
  }
}

// ---- playing --------------------------------------------------------------------

void KAudio::playModule(bool loop) {
  std::shared_ptr<snd::BufferFeed> feed;
  uint64_t ticket;
  {
    snd::OutputLock lock;
    // Another kind's channel would start that kind's sound on the module's
    // cycle: a module play needs a module.
    if (!_channels[0] || _kind != kindModule || !_feed) return;
    stopModule();
    feed = _feed;
    // The first two buffers play on through the loop point: the play's own
    // setting takes over from the first refill.
    ticket = feed->play(2, loop);
  }
  // The song's thread renders the opening while the output mixes on.
  feed->waitReady(2, kOpeningWaitMs);

  snd::OutputLock lock;
  // A stop, another play or a load came in between: theirs is the last word.
  if (_feed != feed || !feed->current(ticket)) return;
  _playBuffer = 0;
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
  if (_feed) _feed->halt();
  restartModule(0);
}

// ---- rendering to a file --------------------------------------------------------

bool KAudio::renderModuleToFile(const char *path, unsigned long maxBytes) {
  std::shared_ptr<snd::BufferFeed> feed;
  {
    // Without a module there is nothing to render: no empty file is made
    // and reported as written.
    snd::OutputLock lock;
    if (!_channels[0] || _kind != kindModule || !_feed) return false;
    feed = _feed;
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
    if (limit == 0) feed->rewind(0);
    _moduleLoop = false;
  }

  bool ok = true;
  unsigned long total = 0;
  int16_t block[kBlockFrames * kChannels];
  for (;;) {
    // One block at a time, borrowed from the song's thread: a play goes on
    // between blocks, from wherever this render leaves the song.
    memset(block, 0, sizeof block);
    snd::ModuleSong &song = static_cast<snd::ModuleBlocks &>(feed->lend()).song();
    long frames = song.render(block, kBlockFrames, true);
    feed->giveBack();
    bool ended;
    {
      snd::OutputLock lock;
      // The loop point of a one-shot render, unless the module is gone.
      if (frames < kBlockFrames && _feed == feed) moduleLoopCallBack(this);
      ended = _ended || _feed != feed;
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
