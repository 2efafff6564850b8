// Module music: declared for the engine's public surface; it is built on
// the double buffer cycle in KAudio.cpp later.

#include "KAudio.h"

// Not built yet: no module can be loaded, so there is nothing to play.
bool KAudio::loadModule(const char *) { return false; }
void KAudio::playModule(bool) {}
void KAudio::stopModule() {}
bool KAudio::renderModuleToFile(const char *, unsigned long) { return false; }

// The refill step of the module cycle; no module loads yet, so it never
// runs.
void KAudio::renderModuleBuffer(int) {}
