#ifndef SOUNDOUTPUTTESTING_H
#define SOUNDOUTPUTTESTING_H

// Test seam of the sound output: the fallbacks that a machine with a sound
// card (or with SDL's dummy driver) never reaches, and PCM that does not
// depend on how busy the machine is.

namespace snd {
namespace testing {

// Closes the device, leaves SDL's audio and opens again from the start, as
// a new process would with the current environment (SDL_AUDIODRIVER). The
// fallback asked for by name when that fails is fallbackDriver ("dummy"
// when null): a name SDL does not know makes the fallback fail too.
void restartDevice(const char *fallbackDriver);

// In pull mode, every refill of a module or stream waits until the music's
// own thread has made the block it hands over (BufferFeed.h), rather than
// leave the buffer silent: the same file gives the same PCM on any machine.
// A device never waits, whatever this says. (The feed without a thread, in
// a web page, makes the block in the refill itself: nothing to wait for.)
void waitForDecoders(bool wait);

} // namespace testing
} // namespace snd

#endif
