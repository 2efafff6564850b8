// The silent output in a web page: a timer of the page mixes the device
// buffers that are due, as SoundSilentOutput.cpp's thread does on Linux.
// SDL's dummy driver needs a thread, so in a page without Web Audio this is
// what keeps sounds ending, callbacks running and isPlaying truthful.

#include "PageMixTimer.h"
#include "SoundOutputState.h"

namespace snd {

namespace {
PageMixTimer gTimer(nullptr);
} // namespace

bool startSilentOutput() { return gTimer.start(); }

void stopSilentOutput() { gTimer.stop(); }

} // namespace snd
