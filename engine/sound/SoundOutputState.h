#ifndef SOUNDOUTPUTSTATE_H
#define SOUNDOUTPUTSTATE_H

// What the channel side, the mixer and the device side of the sound output
// share. Private to engine/sound.

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "SoundOutput.h"

namespace snd {

struct SoundHandle {
  std::vector<uint8_t> bytes;
};

// The sound a channel plays now: where its PCM is and how far it has got.
struct Voice {
  SoundHandle *handle = nullptr;
  const uint8_t *pcm = nullptr;
  uint32_t frames = 0;
  int channels = 1;
  int bits = 16;
  uint32_t rate = kOutputRate;
  uint64_t position = 0; // in frames, 16 fraction bits
  bool active = false;
};

struct QueueEntry {
  Command command;
  SoundHandle *handle; // the sound of a play
  bool isPlay;
};

struct Channel {
  ChannelRoutine routine = nullptr;
  std::deque<QueueEntry> queue;
  Voice voice;
  int left = 256, right = 256;   // 256 = unity
  int32_t rateMultiplier = 65536; // 16 fraction bits
  bool paused = false;
  bool dead = false; // disposed while the mixer walks the channels
};

struct OutputState {
  std::recursive_mutex lock;
  std::vector<Channel *> channels;
  bool mixing = false;   // the mixer is walking `channels`
  bool pull = false;
  OutputObserver observer = nullptr;
  void *observerUser = nullptr;
};

// Never destroyed: the device thread may still mix while the program exits.
OutputState &state();

// Starts the sound of a play on the channel (header read and checked here).
void startVoice(Channel *channel, SoundHandle *handle);
// Mixes every channel into out. Called with the lock held.
void mixChannels(int16_t *out, int frames);
// Releases channels disposed during a mixer pass. Lock held.
void reapChannels();
// One buffer of an output (the device, the silent output): mixed and shown
// to the observer, unless pull mode has the mixer (false, out untouched).
// Lock held; once it is let go, the output calls BufferFeed::makeAhead.
bool mixForOutput(int16_t *out, int frames);
// One buffer of the silent output, which nobody hears: mixForOutput under
// the lock, then makeAhead. Call without the lock.
void mixUnheard(int16_t *out, int frames);

// Keeps SDL from trying ALSA (and sndio over it) where ALSA has nothing to
// play on: alsa-lib fills the terminal with errors before SDL moves on.
// Called before SDL's audio side starts.
void leaveOutAlsaWithoutACard();

// The output of last resort, where no audio driver opens: a thread of our
// own (in a web page, a timer of the page) that mixes a device buffer every
// 10 ms of real time and drops the sound. Started and stopped by the device
// side, never with the lock held.
bool startSilentOutput();
void stopSilentOutput();
// What deviceDriver() names it.
extern const char kSilentDriver[];

// In a page, while the browser holds the open device's audio context
// suspended (until the player's first click or key), a timer of the page
// mixes its buffers unheard in real time (SoundHeldContextWeb.cpp); on the
// desktop nothing holds an open device back. Started as the device opens,
// stopped before it closes; never with the lock held.
void startWhileDeviceHeld();
void stopWhileDeviceHeld();

} // namespace snd

#endif
