// The audio device: SDL2, 44100 Hz stereo 16-bit, pulling from the mixer.
// Where no sound card opens, or the driver SDL_AUDIODRIVER names fails,
// SDL's dummy driver takes over; it still asks for sound in real time, so
// sounds end when they would have been heard. Where even that fails, a
// silent output of our own (SoundSilentOutput.cpp) runs the mixer at the
// same pace, so sounds still end and routines still run. In a web page,
// until the player's first click or key lets sound start, a page timer does
// the same for the device (SoundHeldContextWeb.cpp).

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "BufferFeed.h"
#include "SoundOutputState.h"
#include "SoundOutputTesting.h"

namespace snd {

const char kSilentDriver[] = "silent";

namespace {

// Guards the device below. Never taken by the device thread, and never
// taken with the output lock held: SDL holds its own device lock around our
// callback, which takes the output lock, so SDL is called only from here.
std::mutex &deviceMutex() {
  static std::mutex *m = new std::mutex;
  return *m;
}
SDL_AudioDeviceID gDevice = 0;
bool gSilent = false;
// Each opened device gets a new number; a device being closed keeps
// calling back for a moment and must not take sound from the new one.
std::atomic<uintptr_t> gGeneration(0);
bool gAtExitSet = false;
// The drivers SDL picks by itself (or the one the environment names) failed
// once: later opens go straight to the fallback.
bool gFallbackOnly = false;
const char *gFallbackDriver = "dummy";

// Frames per buffer asked of SDL. In a web page the callback runs on the
// page's own thread, only between the game's frames: its buffer (SDL rounds
// it up to a power of two) has to outlast a frame's work, or the sound
// breaks up whenever a frame runs long.
#ifdef __EMSCRIPTEN__
const int kRequestFrames = 2048;
#else
const int kRequestFrames = kDeviceFrames;
#endif

void deviceCallback(void *user, Uint8 *stream, int len) {
  bool mixed;
  {
    OutputLock lock;
    mixed = reinterpret_cast<uintptr_t>(user) == gGeneration &&
            mixForOutput(reinterpret_cast<int16_t *>(stream), len / 4);
  }
  if (!mixed) {
    SDL_memset(stream, 0, len);
    return;
  }
  BufferFeed::makeAhead();
}

bool audioReady() { return SDL_GetCurrentAudioDriver() != nullptr; }

SDL_AudioDeviceID openOn(uintptr_t generation) {
  if (!audioReady()) return 0;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kRequestFrames;
  want.callback = deviceCallback;
  want.userdata = reinterpret_cast<void *>(generation);
  // No changes allowed: SDL converts to whatever the hardware wants.
  return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

// Leaves SDL's audio, however it was started.
void quitAudio() {
  if (SDL_WasInit(SDL_INIT_AUDIO))
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  else if (audioReady())
    SDL_AudioQuit();
}

} // namespace

void openDevice() {
  std::lock_guard<std::mutex> guard(deviceMutex());
  if (pullMode() || gDevice != 0 || gSilent) return;
  uintptr_t generation = ++gGeneration;
  SDL_AudioDeviceID dev = 0;
  if (!gFallbackOnly) {
    if (!audioReady()) {
      leaveOutAlsaWithoutACard();
      SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    dev = openOn(generation);
    if (dev == 0) {
      gFallbackOnly = true;
      quitAudio();
    }
  }
  if (dev == 0) {
    // No sound card, no sound server, or a driver named in SDL_AUDIODRIVER
    // that fails. That variable outranks any hint we could set, so the
    // dummy driver is started by name.
    if (!audioReady()) SDL_AudioInit(gFallbackDriver);
    dev = openOn(generation);
  }
  if (!gAtExitSet) {
    gAtExitSet = true;
    atexit(shutdown);
  }
  if (dev == 0) {
    gSilent = startSilentOutput();
    return;
  }
  gDevice = dev;
  SDL_PauseAudioDevice(dev, 0);
  startWhileDeviceHeld();
}

void shutdown() {
  std::lock_guard<std::mutex> guard(deviceMutex());
  ++gGeneration;
  // Closing waits for the device thread, which may be waiting for the
  // output lock: the caller must not hold it.
  stopWhileDeviceHeld();
  if (gDevice != 0) SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  if (gSilent) stopSilentOutput();
  gSilent = false;
}

void setPullMode(bool pull) {
  {
    OutputLock lock;
    state().pull = pull;
  }
  if (pull)
    shutdown();
  else
    openDevice();
}

bool pullMode() {
  OutputLock lock;
  return state().pull;
}

void setOutputObserver(OutputObserver observer, void *user) {
  OutputLock lock;
  state().observer = observer;
  state().observerUser = user;
}

const char *deviceDriver() {
  std::lock_guard<std::mutex> guard(deviceMutex());
  if (gSilent) return kSilentDriver;
  return gDevice != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
}

namespace testing {

void restartDevice(const char *fallbackDriver) {
  shutdown();
  {
    std::lock_guard<std::mutex> guard(deviceMutex());
    quitAudio();
    gFallbackOnly = false;
    gFallbackDriver = fallbackDriver ? fallbackDriver : "dummy";
  }
  openDevice();
}

} // namespace testing

} // namespace snd
