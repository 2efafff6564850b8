#ifndef SOUNDFILES_H
#define SOUNDFILES_H

#include <cstdint>
#include <climits>

namespace snd {

// The whole file in a new malloc'd block (free() it); null, and size 0,
// when it cannot be opened, is empty, is a folder, is larger than maxBytes
// (then *tooLarge is set, where given) or cannot be read whole. Its size is
// learnt before anything is read, so a file that is too large costs nothing.
uint8_t *readWholeFile(const char *path, uint32_t *size, uint32_t maxBytes = INT32_MAX, bool *tooLarge = nullptr);

} // namespace snd

#endif
