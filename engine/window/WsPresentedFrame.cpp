// A copy of the frame each context last presented, so that the frame on
// display can be read back. Reading GL_FRONT cannot be trusted for that:
// software renderers may give nothing usable, a covered window gives what
// covers it, and the covering full screen shows the game's frame scaled in
// a display-sized window.
//
// The copy is taken just before every swap, into a pixel buffer object
// where the context has them: the read is then queued in the GL like any
// other command, and the CPU waits for the frame only when a front grab
// maps the buffer. Without them it goes to client memory (a plain copy on
// the software renderers, where the frame already lies in memory). Starting
// to copy only once a first read is asked for would leave that first read
// without a correct answer: what the display shows then is not kept
// anywhere else.
#include <cstring>

#include "WsInternal.h"

namespace ws {

namespace {

struct Kept {
  SDL_GLContext gl;
  int width, height;
  bool valid;
  GLuint buffer;                    // the pixel buffer object, 0 when none
  size_t bufferSize;
  std::vector<unsigned char> rgba;  // rows bottom first, without a buffer object
};
std::vector<Kept> gKept;

// Buffer object calls are not part of OpenGL 1.x: fetched once, after the
// context said it has them.
PFNGLGENBUFFERSPROC pGenBuffers;
PFNGLBINDBUFFERPROC pBindBuffer;
PFNGLBUFFERDATAPROC pBufferData;
PFNGLMAPBUFFERPROC pMapBuffer;
PFNGLUNMAPBUFFERPROC pUnmapBuffer;
PFNGLDELETEBUFFERSPROC pDeleteBuffers;

bool loadBufferCalls() {
  if (pDeleteBuffers) return true;
  pGenBuffers = (PFNGLGENBUFFERSPROC)SDL_GL_GetProcAddress("glGenBuffers");
  pBindBuffer = (PFNGLBINDBUFFERPROC)SDL_GL_GetProcAddress("glBindBuffer");
  pBufferData = (PFNGLBUFFERDATAPROC)SDL_GL_GetProcAddress("glBufferData");
  pMapBuffer = (PFNGLMAPBUFFERPROC)SDL_GL_GetProcAddress("glMapBuffer");
  pUnmapBuffer = (PFNGLUNMAPBUFFERPROC)SDL_GL_GetProcAddress("glUnmapBuffer");
  PFNGLDELETEBUFFERSPROC del = (PFNGLDELETEBUFFERSPROC)SDL_GL_GetProcAddress("glDeleteBuffers");
  if (!pGenBuffers || !pBindBuffer || !pBufferData || !pMapBuffer || !pUnmapBuffer || !del) return false;
  pDeleteBuffers = del;
  return true;
}

Kept *keptFor(SDL_GLContext gl) {
  for (Kept &k : gKept)
    if (k.gl == gl) return &k;
  return nullptr;
}

// Pack state the copy needs, put back afterwards: the game's own settings
// stay as it left them.
struct PackState {
  GLint alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0, buffer = 0;
  bool buffers;
  explicit PackState(bool withBuffers) : buffers(withBuffers) {
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
    if (buffers) glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  }
  ~PackState() {
    if (buffers) pBindBuffer(GL_PIXEL_PACK_BUFFER, (GLuint)buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
    glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
  }
};

}  // namespace

void keepPresentedFrame(Context *context) {
  if (!context || !context->gl) return;
  Kept *k = keptFor(context->gl);
  if (!k) {
    gKept.push_back(Kept{context->gl, 0, 0, false, 0, 0, {}});
    k = &gKept.back();
  }
  // Nothing can be read from a context that is not current; its old copy
  // no longer shows what is on display.
  k->valid = false;
  if (SDL_GL_GetCurrentContext() != context->gl) return;
  // The frame being presented: the covering full screen's offscreen frame
  // when that is bound, else the drawable's back buffer. The layer knows
  // which; asking the GL would need framebuffer objects to exist.
  const bool offscreen = drawsOffscreen();
  int w = 0, h = 0;
  if (offscreen) {
    w = context->frameWidth;
    h = context->frameHeight;
  } else {
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
  }
  if (w <= 0 || h <= 0) return;
  const size_t size = (size_t)w * h * 4;
  const bool buffers = contextHasPixelBuffers(context) && loadBufferCalls();
  PackState pack(buffers);
  GLint readBuffer = 0;
  if (!offscreen) {
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
  }
  if (buffers) {
    if (!k->buffer) pGenBuffers(1, &k->buffer);
    pBindBuffer(GL_PIXEL_PACK_BUFFER, k->buffer);
    if (k->bufferSize != size) {
      pBufferData(GL_PIXEL_PACK_BUFFER, (GLsizeiptr)size, nullptr, GL_STREAM_READ);
      k->bufferSize = size;
    }
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  } else {
    k->rgba.resize(size);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, k->rgba.data());
  }
  if (!offscreen) glReadBuffer((GLenum)readBuffer);
  k->width = w;
  k->height = h;
  k->valid = true;
}

void forgetPresentedFrame(Context *context) {
  if (!context) return;
  for (size_t i = 0; i < gKept.size(); i++)
    if (gKept[i].gl == context->gl) {
      // Buffer objects belong to the whole share group, which may outlive
      // this context: the buffer goes now, made current for that if need be.
      if (gKept[i].buffer && pDeleteBuffers) {
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_Window *previousWindow = SDL_GL_GetCurrentWindow();
        if (previous == context->gl || SDL_GL_MakeCurrent(drawableOf(context), context->gl) == 0) {
          pDeleteBuffers(1, &gKept[i].buffer);
          if (previous != context->gl) {
            context->lastDrawable = nullptr;
            SDL_GL_MakeCurrent(previousWindow ? previousWindow : hostWindow(), previous);
          }
        }
      }
      gKept.erase(gKept.begin() + (long)i);
      return;
    }
}

bool readPresentedFrame(int width, int height, unsigned char *rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  Kept *k = keptFor(SDL_GL_GetCurrentContext());
  if (!k || !k->valid) return false;
  const unsigned char *frame = k->rgba.data();
  GLint bound = 0;
  if (k->buffer) {
    // Only here does the CPU wait for the copy to arrive.
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &bound);
    pBindBuffer(GL_PIXEL_PACK_BUFFER, k->buffer);
    frame = (const unsigned char *)pMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    if (!frame) {
      pBindBuffer(GL_PIXEL_PACK_BUFFER, (GLuint)bound);
      return false;
    }
  }
  // Bottom row first, like glReadPixels; what lies beyond the kept frame is
  // black.
  for (int y = 0; y < height; y++) {
    unsigned char *dst = rgba + (size_t)y * width * 4;
    for (int x = 0; x < width; x++) {
      bool inside = y < k->height && x < k->width;
      for (int c = 0; c < 4; c++) dst[x * 4 + c] = inside ? frame[((size_t)y * k->width + x) * 4 + c] : 0;
    }
  }
  if (k->buffer) {
    pUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    pBindBuffer(GL_PIXEL_PACK_BUFFER, (GLuint)bound);
  }
  return true;
}

}  // namespace ws
