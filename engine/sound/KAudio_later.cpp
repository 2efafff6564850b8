// Ogg Vorbis streams: declared for the engine's public surface; they are
// built on the double buffer cycle in KAudio.cpp later.

#include "KAudio.h"

// Not built yet: no stream can be loaded, so there is nothing to play.
bool KAudio::loadStream(const char *) { return false; }
bool KAudio::loadStreamFromMemory(const void *, long) { return false; }
void KAudio::playStream(bool) {}
void KAudio::stopStream() {}

// The refill step of the double buffer cycle; no stream loads yet, so the
// cycle never runs.
void KAudio::fillStreamBuffer(int) {}
