#ifndef ENGINEFONT_H
#define ENGINEFONT_H

// The engine's own font, for whatever draws text without a KFont (the
// message window draws before any GL context exists).
namespace text {

// The glyph of a printable ASCII character, a blank one for any other:
// eight rows, top first, five pixels each, bit 4 the leftmost.
const unsigned char *engineGlyph(char c);

// Cell size: five pixels and a gap across, eight rows and a gap down.
const int kEngineCellWidth = 6, kEngineCellHeight = 9;

}  // namespace text

#endif
