#ifndef KFONT_H
#define KFONT_H

#include <cstdint>
#include <vector>

#include "KGraphic.h"

/// @file KFont.h
/// @brief Text on screen: the engine's own bitmap font, or one from a picture.
/// @ingroup graphics

/// @brief A font that draws and measures strings.
///
/// A new KFont holds the engine's own font: printable ASCII (' ' to '~'),
/// each character a cell 6 pixels wide and 9 tall (a 5 by 8 glyph and a
/// pixel of space right and below), drawn pixel-sharp at whole scales.
/// loadFont swaps in a font of your own from a picture. Characters the font
/// has no cell for take their width and draw nothing; '\n' starts a new line
/// under the first.
///
/// Make it after the window is open and delete it before the window, like a
/// KGraphic (it holds one). Draw between the start of a frame and
/// KWindow::flipBackBuffer.
///
/// @code
/// KFont font;
/// char score[32];
/// snprintf(score, sizeof score, "SCORE %d", points);
/// font.drawString(score, 10, 10, 2, 1, 1, 1, 1);  // white, twice the size
/// @endcode
/// @ingroup graphics
class KFont {
public:
  /// @brief A font holding the engine's own glyphs.
  KFont();
  /// @brief Releases the font's picture.
  ~KFont();
  KFont(const KFont &) = delete;
  KFont &operator=(const KFont &) = delete;

  /// @brief Replaces the font with one drawn in a picture laid out as a grid.
  ///
  /// The picture is split into columns by rows cells of equal size, read
  /// left to right and top to bottom; the first cell is the character
  /// firstChar, the next firstChar + 1 and so on. Every character is as wide
  /// as a cell. Ink is wherever the picture is opaque; it is drawn in the
  /// colour given to drawString multiplied by the picture's own, so draw
  /// the glyphs white to colour them freely.
  /// @param path Picture file (PNG, JPEG, TGA or BMP), as for
  /// KGraphic::loadPicture.
  /// @param columns Cells across, at least 1.
  /// @param rows Cells down, at least 1.
  /// @param firstChar Character of the top-left cell, 0 to 255.
  /// @return True when the font was loaded; false (and the engine's own
  /// font is kept) when the picture cannot be loaded (the engine shows its
  /// message, see KMiscTools::setMessageSink) or the grid does not fit it:
  /// a count below 1, a cell smaller than a pixel, or firstChar out of range.
  bool loadFont(const char *path, int columns, int rows, int firstChar);
  /// @brief Draws a string with its top-left corner at (x, y).
  /// @param text The characters, ended by a zero; null draws nothing.
  /// @param x Left edge in screen pixels.
  /// @param y Top edge in screen pixels (y downwards).
  /// @param scale Size factor: 1 draws each font pixel as one screen pixel,
  /// 2 as two by two. 0 or less draws nothing.
  /// @param red Red of the ink, 0 to 1.
  /// @param green Green of the ink, 0 to 1.
  /// @param blue Blue of the ink, 0 to 1.
  /// @param alpha Opacity of the ink, 0 to 1.
  void drawString(const char *text, float x, float y, float scale, float red, float green, float blue, float alpha);
  /// @brief Width of the widest line of the string as drawStrings draws it.
  /// @param text The characters; null measures as "".
  /// @param scale As for drawString.
  /// @return Width in screen pixels; 0 for "".
  float getStringWidth(const char *text, float scale);
  /// @brief Height of one line (the distance from one line's top to the
  /// next's) at a scale.
  /// @param scale As for drawString.
  /// @return Height in screen pixels.
  float getLineHeight(float scale);

private:
  bool ready();
  KGraphic *_picture = nullptr;
  std::vector<uint32_t> _pixels;  // the engine's font, kept for its picture
  bool _enginePending = true;     // the engine's font, not yet made a picture
  int _columns = 16, _rows = 6, _first = ' ';
  float _cellWidth = 6, _cellHeight = 9;
};

#endif
