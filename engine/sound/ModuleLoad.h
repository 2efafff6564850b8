#ifndef MODULELOAD_H
#define MODULELOAD_H

#include <cstddef>

struct DUH;

namespace snd {

// Reads a tracker module (Impulse Tracker, FastTracker 2, Scream Tracker 3
// or Protracker, tried in that order whatever the name says) in a time and
// memory that grow with the file's size only. Null when no loader takes
// it or it is refused, with the reason in error (errorSize bytes).
DUH *loadModuleFile(const char *path, char *error, size_t errorSize);

} // namespace snd

#endif
