#ifndef FONTGEN_GLYPHS_H
#define FONTGEN_GLYPHS_H

namespace fontgen {

// Printable ASCII, from ' ' to '~', in order.
enum { kGlyphCount = 95, kGlyphWidth = 5, kGlyphHeight = 8 };

struct Glyph {
  char ch;
  // kGlyphHeight rows of kGlyphWidth characters, '#' or '.', one space
  // between rows.
  const char *rows;
};
extern const Glyph kGlyphs[kGlyphCount];

}  // namespace fontgen

#endif
