// A copy of the frame each context last presented, so that the frame on
// display can be read back. Reading GL_FRONT cannot be trusted for that:
// software renderers may give nothing usable, a covered window gives what
// covers it, and the covering full screen shows the game's frame scaled in
// a display-sized window.
//
// The copy is made just before every swap, inside the GL (a texture filled
// from the frame being presented), and leaves the GL only when someone asks
// for it. On a graphics card that costs a blit per frame and no wait; the
// alternative of starting to copy only once a first read is asked for
// would leave that first read without a correct answer.
#include "WsInternal.h"

namespace ws {

namespace {

struct Kept {
  SDL_GLContext gl;
  GLuint texture;
  int width, height;
  bool valid;
};
std::vector<Kept> gKept;

Kept *keptFor(SDL_GLContext gl) {
  for (Kept &k : gKept)
    if (k.gl == gl) return &k;
  return nullptr;
}

}  // namespace

void keepPresentedFrame(Context *context) {
  if (!context || !context->gl || SDL_GL_GetCurrentContext() != context->gl) {
    // Nothing can be copied from a context that is not current; its old
    // copy no longer shows what is on display.
    if (context && keptFor(context->gl)) keptFor(context->gl)->valid = false;
    return;
  }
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
  Kept *k = keptFor(context->gl);
  if (!k) {
    gKept.push_back(Kept{context->gl, 0, 0, 0, false});
    k = &gKept.back();
  }
  k->valid = false;
  if (w <= 0 || h <= 0) return;

  GLint boundTexture = 0, readBuffer = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  if (!k->texture) glGenTextures(1, &k->texture);
  glBindTexture(GL_TEXTURE_2D, k->texture);
  if (k->width != w || k->height != h) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    k->width = w;
    k->height = h;
  }
  if (readFrame == 0) glReadBuffer(GL_BACK);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
  if (readFrame == 0) glReadBuffer((GLenum)readBuffer);
  // The engine's picture classes remember what they bound last.
  glBindTexture(GL_TEXTURE_2D, (GLuint)boundTexture);
  k->valid = true;
}

void forgetPresentedFrame(Context *context) {
  if (!context) return;
  for (size_t i = 0; i < gKept.size(); i++) {
    if (gKept[i].gl != context->gl) continue;
    // A texture of a context that is not current goes with its share group.
    if (gKept[i].texture && SDL_GL_GetCurrentContext() == context->gl) glDeleteTextures(1, &gKept[i].texture);
    gKept.erase(gKept.begin() + (long)i);
    return;
  }
}

bool readPresentedFrame(int width, int height, unsigned char *rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  Kept *k = keptFor(SDL_GL_GetCurrentContext());
  if (!k || !k->valid) return false;
  std::vector<unsigned char> kept((size_t)k->width * k->height * 4);
  GLint boundTexture = 0, packAlignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, k->texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, kept.data());
  glBindTexture(GL_TEXTURE_2D, (GLuint)boundTexture);
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  // Bottom row first, like glReadPixels; what lies beyond the kept frame is
  // black.
  for (int y = 0; y < height; y++) {
    unsigned char *dst = rgba + (size_t)y * width * 4;
    for (int x = 0; x < width; x++) {
      bool inside = y < k->height && x < k->width;
      const unsigned char *src = inside ? &kept[((size_t)y * k->width + x) * 4] : nullptr;
      for (int c = 0; c < 4; c++) dst[x * 4 + c] = src ? src[c] : 0;
    }
  }
  return true;
}

}  // namespace ws
