#ifndef MODULECHECK_H
#define MODULECHECK_H

#include <cstddef>
#include <cstdint>

// A look at a module file before the module library reads it: the sizes a
// file declares must fit the file, so that no reader sets aside, or fills,
// memory for data that is not there (a damaged 7 KB FastTracker 2 file once
// took 2.5 GB).
namespace snd {

// False for a FastTracker 2 module whose declared sample data, or whose
// pattern and instrument blocks, run past the end of the file, or that
// declares more instruments or samples than FastTracker 2 can make; and
// for an Impulse Tracker or Scream Tracker 3 module whose samples declare
// far more data than the file holds. A file that carries the marks of more
// than one format is held to the checks of each. True for anything else,
// which the library's own readers judge. Its time grows with the file's
// size only, whatever the header sizes say.
bool moduleHeadersFit(const uint8_t *bytes, size_t size);

} // namespace snd

#endif
