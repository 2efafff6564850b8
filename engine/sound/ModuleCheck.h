#ifndef MODULECHECK_H
#define MODULECHECK_H

#include <cstddef>
#include <cstdint>

// A look at a module file before the module library reads it. The library
// takes the sample lengths a file declares on trust and sets aside (and
// fills) that much memory before it finds the file too short: a damaged
// 7 KB FastTracker 2 file made it take 2.5 GB.
namespace snd {

// False for a FastTracker 2 module whose declared sample data, or whose
// pattern and instrument blocks, run past the end of the file, or that
// declares more instruments or samples than FastTracker 2 can make; and
// for an Impulse Tracker or Scream Tracker 3 module whose samples declare
// far more data than the file holds, or a rate of middle C of 0 or beyond
// 9,999,999 Hz; and for an Impulse Tracker module with a packed stereo
// sample or a pattern row that gives a channel twice. True for anything else, which the
// library's own loaders judge. Its time grows with the file's size only,
// whatever the header sizes say.
bool moduleHeadersFit(const uint8_t *bytes, size_t size);

} // namespace snd

#endif
