// Screen capture: the frame being drawn, or the one on display, becomes the
// picture's texture, upright, opaque and the size of the screen.
#include <cstdlib>

#include "KGraphicGL.h"
#include "TextureWrap.h"
#include "window/KWindowGL.h"
#include "window/WindowSystem.h"

bool KGraphicGL::grabBackBuffer() { return grabFrame(false); }

bool KGraphicGL::grabFrontBuffer() { return grabFrame(true); }

bool KGraphicGL::grabFrame(bool front) {
  const int w = screenWidth, h = screenHeight;
  if (w <= 0 || h <= 0) return false;  // no screen told yet: nothing to read
  int edge = 2;
  while (edge < (w > h ? w : h)) edge *= 2;

  const bool rectangle = KWindowGL::hasRectangleText;
  const int tw = rectangle ? w : edge, th = rectangle ? h : edge;
  unsigned char *frame = (unsigned char *)malloc((size_t)w * h * 4);
  if (!frame) return false;
  // Zeroed: texels of a 2D texture beyond the screen hold nothing stale.
  unsigned char *texels = (unsigned char *)calloc((size_t)tw * th, 4);
  if (!texels) {
    free(frame);
    return false;
  }

  // In the covering full screen the frame is an offscreen one, whose only
  // buffer is already the one read; naming GL_BACK there is an error.
  const bool offscreen = ws::drawsOffscreen();
  if (!offscreen) glReadBuffer(front ? GL_FRONT : GL_BACK);
  // The front buffer is what the last swap put on display; the window layer
  // keeps a copy of it, since reading GL_FRONT is not to be trusted (it
  // gives nothing on some software renderers, and in the covering full
  // screen it would be the display-sized window, not the game's frame).
  if (!front || !ws::readPresentedFrame(w, h, frame)) glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, frame);

  // The texture's first row is the screen's top row. The fourth byte is
  // dropped by the texture's format.
  for (int i = 0; i < h; i++) {
    const unsigned char *src = frame + (size_t)(h - 1 - i) * w * 4;
    unsigned char *dst = texels + (size_t)i * tw * 4;
    for (int x = 0; x < w; x++) {
      dst[x * 4 + 0] = src[x * 4 + 0];
      dst[x * 4 + 1] = src[x * 4 + 1];
      dst[x * 4 + 2] = src[x * 4 + 2];
    }
  }

  // A texture the picture already holds would be lost for good, and still
  // counted in videoMemory.
  this->freePicture();
  textureTarget = rectangle ? GL_TEXTURE_RECTANGLE_EXT : GL_TEXTURE_2D;
  textureWidth = (float)tw;
  textureHeight = (float)th;

  glEnable(textureTarget);
  glLoadIdentity();
  glGenTextures(1, &texture);
  glBindTexture(textureTarget, texture);
  _oldBindedText = -1;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(textureTarget, 0, GL_RGB, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(textureTarget, GL_TEXTURE_WRAP_S, kClampWrap);
  glTexParameteri(textureTarget, GL_TEXTURE_WRAP_T, kClampWrap);
  // Without a filter of its own a fresh 2D texture, having no mipmaps,
  // would be incomplete and draw blank.
  glTexParameteri(textureTarget, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(textureTarget, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  width = (float)w;
  height = (float)h;
  textureSize = (float)edge;
  arrayHeld = false;
  countTextureMemory(1);

  free(texels);
  free(frame);
  if (front && !offscreen) glReadBuffer(GL_BACK);
  return true;
}
