#ifndef SOUNDOUTPUTTESTING_H
#define SOUNDOUTPUTTESTING_H

// Test seam of the sound output: the fallbacks that a machine with a sound
// card (or with SDL's dummy driver) never reaches.

namespace snd {
namespace testing {

// Closes the device, leaves SDL's audio and opens again from the start, as
// a new process would with the current environment (SDL_AUDIODRIVER). The
// fallback asked for by name when that fails is fallbackDriver ("dummy"
// when null): a name SDL does not know makes the fallback fail too.
void restartDevice(const char *fallbackDriver);

} // namespace testing
} // namespace snd

#endif
