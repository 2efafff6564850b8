#ifndef SOUNDFILES_H
#define SOUNDFILES_H

#include <cstdint>

namespace snd {

// The whole file in a new malloc'd block (free() it); null, and size 0,
// when it cannot be opened, is empty, is a folder, does not fit 32 bits or
// cannot be read whole.
uint8_t *readWholeFile(const char *path, uint32_t *size);

} // namespace snd

#endif
