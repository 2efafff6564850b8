#ifndef MODGEN_LAYOUT_H
#define MODGEN_LAYOUT_H

// What the writers share. Private to modgen.

#include "Song.h"

namespace modgen {

// The pattern at the 64 rows that S3M and MOD always have: a shorter one
// gets a pattern break on its last row.
Pattern fullLength(const Pattern &p, int channels);

} // namespace modgen

#endif
