// fontgen: turns the glyph drawings into the table the engine builds its
// own font from.
//   fontgen <file.inc>   write the table (the engine's is engine/text/EngineFont.inc)
#include <cstdio>
#include <cstring>
#include <string>

#include "Glyphs.h"

using namespace fontgen;

// A drawing of the wrong size or out of order would shift every glyph after
// it: refused with the glyph named.
static bool rowsOf(const Glyph &g, int index, unsigned char out[kGlyphHeight]) {
  if (g.ch != ' ' + index) {
    fprintf(stderr, "fontgen: glyph %d is '%c', expected '%c'\n", index, g.ch, ' ' + index);
    return false;
  }
  const char *p = g.rows;
  for (int y = 0; y < kGlyphHeight; y++) {
    unsigned char bits = 0;
    for (int x = 0; x < kGlyphWidth; x++, p++) {
      if (*p != '#' && *p != '.') {
        fprintf(stderr, "fontgen: glyph '%c' row %d is not %d of '#' and '.'\n", g.ch, y, kGlyphWidth);
        return false;
      }
      if (*p == '#') bits = (unsigned char)(bits | (1u << (kGlyphWidth - 1 - x)));
    }
    out[y] = bits;
    if (*p != (y + 1 < kGlyphHeight ? ' ' : '\0')) {
      fprintf(stderr, "fontgen: glyph '%c' row %d is not %d of '#' and '.'\n", g.ch, y, kGlyphWidth);
      return false;
    }
    if (*p) p++;
  }
  return true;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: fontgen <file.inc>\n");
    return 2;
  }
  std::string text =
      "// Made by tools/fontgen from its glyph drawings; do not edit, run\n"
      "//   fontgen engine/text/EngineFont.inc\n"
      "// One byte per row, top row first, bit 4 the leftmost pixel; glyphs ' ' to '~'.\n"
      "static const unsigned char kEngineFont[95][8] = {\n";
  for (int i = 0; i < kGlyphCount; i++) {
    unsigned char rows[kGlyphHeight];
    if (!rowsOf(kGlyphs[i], i, rows)) return 1;
    char line[96];
    int n = snprintf(line, sizeof line, "    {");
    for (int y = 0; y < kGlyphHeight; y++)
      n += snprintf(line + n, sizeof line - (size_t)n, "0x%02x%s", rows[y], y + 1 < kGlyphHeight ? ", " : "},");
    // A comment may not end in a backslash (it would swallow the next line).
    const char ch = kGlyphs[i].ch;
    const std::string name = ch == ' ' ? "space" : ch == '\\' ? "backslash" : std::string(1, ch);
    snprintf(line + n, sizeof line - (size_t)n, "  // %s\n", name.c_str());
    text += line;
  }
  text += "};\n";
  FILE *f = fopen(argv[1], "wb");
  if (!f) {
    fprintf(stderr, "fontgen: cannot write %s\n", argv[1]);
    return 1;
  }
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  if (fclose(f) != 0 || !ok) {
    fprintf(stderr, "fontgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
