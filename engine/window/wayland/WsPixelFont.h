#ifndef WSPIXELFONT_H
#define WSPIXELFONT_H

namespace ws {

// A five by seven pixel capital font of our own for the message window:
// seven rows of five characters, '#' lit. Small letters show as capitals;
// a character it lacks shows as a blank.
const char *const *pixelGlyph(char c);

}  // namespace ws

#endif
