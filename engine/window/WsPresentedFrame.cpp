// A copy of the frame each context last presented, so that the frame on
// display can be read back. Reading GL_FRONT cannot be trusted for that:
// software renderers may give nothing usable, a covered window gives what
// covers it, and the covering full screen shows the game's frame scaled in
// a display-sized window.
//
// The copy is read into memory just before every swap. On the software
// renderers this machine tests with, the frame already lies in memory and
// the read is a plain copy (0.2 ms for 640 by 480, against 1.1 to 2.2 ms
// for a copy into a texture or renderbuffer inside the GL); on a graphics
// card it waits for the frame to be drawn, which the swap does anyway, and
// the frame pacing's busy wait absorbs the rest. Starting to copy only once
// a first read is asked for would leave that first read without a correct
// answer: what the display shows then is not kept anywhere else.
#include "WsInternal.h"

namespace ws {

namespace {

struct Kept {
  SDL_GLContext gl;
  int width, height;
  bool valid;
  std::vector<unsigned char> rgba;  // rows bottom first
};
std::vector<Kept> gKept;

Kept *keptFor(SDL_GLContext gl) {
  for (Kept &k : gKept)
    if (k.gl == gl) return &k;
  return nullptr;
}

}  // namespace

void keepPresentedFrame(Context *context) {
  if (!context || !context->gl) return;
  Kept *k = keptFor(context->gl);
  if (!k) {
    gKept.push_back(Kept{context->gl, 0, 0, false, {}});
    k = &gKept.back();
  }
  // Nothing can be read from a context that is not current; its old copy
  // no longer shows what is on display.
  k->valid = false;
  if (SDL_GL_GetCurrentContext() != context->gl) return;
  // The frame being presented: the covering full screen's offscreen frame
  // when that is bound for reading, else the drawable's back buffer.
  GLint readFrame = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFrame);
  int w = 0, h = 0;
  if (readFrame != 0 && (GLuint)readFrame == context->frame) {
    w = context->frameWidth;
    h = context->frameHeight;
  } else if (readFrame == 0) {
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
  }
  if (w <= 0 || h <= 0) return;
  k->rgba.resize((size_t)w * h * 4);
  k->width = w;
  k->height = h;

  GLint readBuffer = 0, alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
  glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
  glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  if (readFrame == 0) glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, k->rgba.data());
  if (readFrame == 0) glReadBuffer((GLenum)readBuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
  glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
  glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
  k->valid = true;
}

void forgetPresentedFrame(Context *context) {
  if (!context) return;
  for (size_t i = 0; i < gKept.size(); i++)
    if (gKept[i].gl == context->gl) {
      gKept.erase(gKept.begin() + (long)i);
      return;
    }
}

bool readPresentedFrame(int width, int height, unsigned char *rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  const Kept *k = keptFor(SDL_GL_GetCurrentContext());
  if (!k || !k->valid) return false;
  // Bottom row first, like glReadPixels; what lies beyond the kept frame is
  // black.
  for (int y = 0; y < height; y++) {
    unsigned char *dst = rgba + (size_t)y * width * 4;
    for (int x = 0; x < width; x++) {
      bool inside = y < k->height && x < k->width;
      for (int c = 0; c < 4; c++) dst[x * 4 + c] = inside ? k->rgba[((size_t)y * k->width + x) * 4 + c] : 0;
    }
  }
  return true;
}

}  // namespace ws
