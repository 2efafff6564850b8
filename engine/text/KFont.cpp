// Text drawn cell by cell from one picture: the engine's own font, painted
// from the table tools/fontgen makes, or a grid picture of the game's.
#include "KFont.h"

#include <cstddef>

#include "EngineFont.h"
#include "KVyk.h"

namespace {

// The engine's glyphs as a 16 by 6 grid of 6 by 9 cells, white ink on
// clear paper (white paper too, so smooth scaling does not darken edges).
std::vector<uint32_t> paintEngineFont() {
  const int w = 16 * text::kEngineCellWidth, h = 6 * text::kEngineCellHeight;
  std::vector<uint32_t> pixels((size_t)w * h, 0);
  for (int i = 0; i < 95; i++) {
    const unsigned char *glyph = text::engineGlyph((char)(' ' + i));
    const int left = (i % 16) * text::kEngineCellWidth, top = (i / 16) * text::kEngineCellHeight;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 5; x++) {
        uint8_t *p = (uint8_t *)&pixels[(size_t)(top + y) * w + left + x];
        p[0] = p[1] = p[2] = 255;
        p[3] = (glyph[y] >> (4 - x)) & 1 ? 255 : 0;
      }
  }
  return pixels;
}
}  // namespace

KFont::KFont() {}

KFont::~KFont() { delete _picture; }

bool KFont::ready() {
  if (!_enginePending) return _picture != nullptr;
  // The picture needs the window's drawing context, so it is made on first use.
  if (!_picture) _picture = KVyk::createKGraphic();
  if (_pixels.empty()) _pixels = paintEngineFont();
  if (!_picture->makePictureFromArray(_pixels.data(), 16 * 6, 6 * 9, true)) return false;
  _picture->setTextureQuality(false);
  _enginePending = false;
  return true;
}

bool KFont::loadFont(const char *path, int columns, int rows, int firstChar) {
  if (columns < 1 || rows < 1 || firstChar < 0 || firstChar > 255) return false;
  KGraphic *picture = KVyk::createKGraphic();
  if (!picture->loadPicture(path, true, true) || picture->getWidth() < (float)columns ||
      picture->getHeight() < (float)rows) {
    delete picture;
    return false;
  }
  picture->setTextureQuality(false);
  delete _picture;
  _picture = picture;
  _enginePending = false;
  _pixels.clear();
  _columns = columns;
  _rows = rows;
  _first = firstChar;
  _cellWidth = (float)(int)(picture->getWidth() / (float)columns);
  _cellHeight = (float)(int)(picture->getHeight() / (float)rows);
  return true;
}

void KFont::drawString(const char *text, float x, float y, float scale, float red, float green, float blue,
                       float alpha) {
  if (!text || scale <= 0 || !ready()) return;
  _picture->setBlitColor(red, green, blue, alpha);
  float penX = x, penY = y;
  const float w = _cellWidth * scale, h = _cellHeight * scale;
  for (const unsigned char *c = (const unsigned char *)text; *c; c++) {
    if (*c == '\n') {
      penX = x;
      penY += h;
      continue;
    }
    const int cell = (int)*c - _first;
    if (cell >= 0 && cell < _columns * _rows && *c != ' ') {
      const float sx = (float)(cell % _columns) * _cellWidth, sy = (float)(cell / _columns) * _cellHeight;
      _picture->stretchAlphaRect(sx, sy, sx + _cellWidth, sy + _cellHeight, penX, penY, penX + w, penY + h, 1, 0);
    }
    penX += w;
  }
  _picture->setBlitColor(1, 1, 1, 1);
}

float KFont::getStringWidth(const char *text, float scale) {
  if (!text) return 0;
  size_t widest = 0, line = 0;
  for (const char *c = text; *c; c++) {
    line = *c == '\n' ? 0 : line + 1;
    if (line > widest) widest = line;
  }
  return (float)widest * _cellWidth * scale;
}

float KFont::getLineHeight(float scale) { return _cellHeight * scale; }
