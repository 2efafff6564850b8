#ifndef PATTERNFRAME_H
#define PATTERNFRAME_H

// A 640 by 480 frame in which every pixel differs from its neighbours and
// from its mirror images, drawn into the back buffer, and the frame read
// back whole, for tests that compare what a grab or an export gives.
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/KGraphicGL.h"
#include "window/KWindowGL.h"

// Colour at (x, y) of the pattern, y from the top. A 32 by 32 block at
// (32, 32) is flat (10, 20, 30): a colour that lossy encoders keep.
inline std::array<uint8_t, 3> patternColour(int x, int y, int shade = 0) {
  if (x >= 32 && x < 64 && y >= 32 && y < 64) return {10, 20, 30};
  return {(uint8_t)(x + shade), (uint8_t)(y + shade), (uint8_t)(((x >> 8) << 6) | ((y >> 8) << 4) | 8 | shade)};
}

// Draws the pattern (its colours moved by `shade`, so frames differ) over
// the whole 640 by 480 back buffer, through a picture of its own.
inline bool drawPatternFrame(int shade = 0) {
  std::vector<uint32_t> pixels(640 * 480);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      auto c = patternColour(x, y, shade);
      uint8_t bytes[4] = {c[0], c[1], c[2], 255};
      memcpy(&pixels[(size_t)y * 640 + x], bytes, 4);
    }
  bool rectangle = KWindowGL::hasRectangleText;
  KWindowGL::hasRectangleText = true;  // a texture of the frame's own size
  KGraphicGL picture;
  bool ok = picture.makePictureFromArray(pixels.data(), 640, 480, true);
  if (ok) picture.blitRect(0, 0, 640, 480, 0, 0, false, false);
  picture.freePicture();
  KWindowGL::hasRectangleText = rectangle;
  return ok;
}

// The 640 by 480 frame being drawn as red, green, blue, rows from the top.
inline std::vector<uint8_t> readFrame() {
  std::vector<uint8_t> rgba(640 * 480 * 4), rgb(640 * 480 * 3);
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++)
      for (int c = 0; c < 3; c++) rgb[((size_t)y * 640 + x) * 3 + c] = rgba[((size_t)(479 - y) * 640 + x) * 4 + c];
  return rgb;
}

// Where two frames first differ, as "x,y", or empty when they are equal.
inline std::string firstDifference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int width = 640) {
  if (a.size() != b.size()) return "sizes differ";
  for (size_t i = 0; i < a.size(); i++)
    if (a[i] != b[i]) return std::to_string(i / 3 % width) + "," + std::to_string(i / 3 / width);
  return "";
}

#endif
