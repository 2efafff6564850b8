// The engine font's table, made by tools/fontgen.
#include "EngineFont.h"

namespace {
#include "EngineFont.inc"
}  // namespace

namespace text {

const unsigned char *engineGlyph(char c) {
  const unsigned char u = (unsigned char)c;
  return u >= ' ' && u <= '~' ? kEngineFont[u - ' '] : kEngineFont[0];
}

}  // namespace text
