// The offscreen frame: where the window shown is not the game's size (the
// covering full screen, and windows a compositor sizes as it likes), the
// game draws at its own size into a framebuffer object, and each swap shows
// it fitted to the window's size at that moment, centred on black.
#include "WsInternal.h"

namespace ws {

namespace {

// Framebuffer calls are not part of OpenGL 1.x: fetched once, after the
// extension string said they exist (GLX hands out a pointer for any name).
PFNGLGENFRAMEBUFFERSPROC pGenFramebuffers;
PFNGLBINDFRAMEBUFFERPROC pBindFramebuffer;
PFNGLGENRENDERBUFFERSPROC pGenRenderbuffers;
PFNGLBINDRENDERBUFFERPROC pBindRenderbuffer;
PFNGLRENDERBUFFERSTORAGEPROC pRenderbufferStorage;
PFNGLFRAMEBUFFERRENDERBUFFERPROC pFramebufferRenderbuffer;
PFNGLBLITFRAMEBUFFERPROC pBlitFramebuffer;
PFNGLDELETEFRAMEBUFFERSPROC pDeleteFramebuffers;
PFNGLDELETERENDERBUFFERSPROC pDeleteRenderbuffers;

// pBlitFramebuffer is assigned last and only when every pointer was found, so its being set means
// all are usable; after a failure every name is fetched again on the next call.
bool loadFramebufferCalls() {
  if (pBlitFramebuffer) return true;
  pGenFramebuffers = (PFNGLGENFRAMEBUFFERSPROC)SDL_GL_GetProcAddress("glGenFramebuffers");
  pBindFramebuffer = (PFNGLBINDFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBindFramebuffer");
  pGenRenderbuffers = (PFNGLGENRENDERBUFFERSPROC)SDL_GL_GetProcAddress("glGenRenderbuffers");
  pBindRenderbuffer = (PFNGLBINDRENDERBUFFERPROC)SDL_GL_GetProcAddress("glBindRenderbuffer");
  pRenderbufferStorage = (PFNGLRENDERBUFFERSTORAGEPROC)SDL_GL_GetProcAddress("glRenderbufferStorage");
  pFramebufferRenderbuffer = (PFNGLFRAMEBUFFERRENDERBUFFERPROC)SDL_GL_GetProcAddress("glFramebufferRenderbuffer");
  pDeleteFramebuffers = (PFNGLDELETEFRAMEBUFFERSPROC)SDL_GL_GetProcAddress("glDeleteFramebuffers");
  pDeleteRenderbuffers = (PFNGLDELETERENDERBUFFERSPROC)SDL_GL_GetProcAddress("glDeleteRenderbuffers");
  PFNGLBLITFRAMEBUFFERPROC blit = (PFNGLBLITFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBlitFramebuffer");
  if (!pGenFramebuffers || !pBindFramebuffer || !pGenRenderbuffers || !pBindRenderbuffer || !pRenderbufferStorage ||
      !pFramebufferRenderbuffer || !pDeleteFramebuffers || !pDeleteRenderbuffers || !blit)
    return false;
  pBlitFramebuffer = blit;
  return true;
}

}  // namespace

// Scales by a whole number when the area holds at least one full copy, otherwise by the largest
// fit that keeps the aspect ratio. Example: 640x480 in 1920x1080 gives scale min(3,2) = 2, a
// 1280x960 box at left 320, top 60.
Letterbox letterbox(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  Letterbox box{0, 0, pictureWidth, pictureHeight};
  // Non-positive sizes give the picture at its own size at the origin.
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return box;
  const int sx = areaWidth / pictureWidth, sy = areaHeight / pictureHeight;
  const int scale = sx < sy ? sx : sy;
  if (scale >= 1) {
    box.width = pictureWidth * scale;
    box.height = pictureHeight * scale;
  } else if ((long)areaWidth * pictureHeight <= (long)areaHeight * pictureWidth) {
    box.width = areaWidth;  // the width decides
    box.height = (int)((long)areaWidth * pictureHeight / pictureWidth);
  } else {
    box.height = areaHeight;
    box.width = (int)((long)areaHeight * pictureWidth / pictureHeight);
  }
  box.left = (areaWidth - box.width) / 2;
  box.top = (areaHeight - box.height) / 2;
  return box;
}

// True when the context draws offscreen: as owner of a covering full screen, at the game's size
// kept there, or, without one, in its own window while a compositor owns the output. A
// mode-switched full screen draws directly and gives false, and the outputs are written only on
// true.
bool drawsToPicture(Context *c, SDL_Window **window, int *width, int *height) {
  const FullScreen &full = fullScreenState();
  if (full.owner == c && full.window) {
    if (!full.covering) return false;
    *window = full.window;
    *width = full.width;
    *height = full.height;
    return true;
  }
  if (!c->drawable || !compositorOwnsOutput()) return false;
  *window = c->drawable->sdl;
  *width = c->drawable->width;
  *height = c->drawable->height;
  return true;
}

// Maps window coordinates to picture coordinates for the same two cases drawsToPicture accepts;
// false leaves x and y unwritten.
bool pointerInPicture(SDL_Window *window, int windowX, int windowY, int *x, int *y) {
  const FullScreen &full = fullScreenState();
  int w, h;
  if (full.window == window && full.owner) {
    if (!full.covering) return false;
    w = full.width;
    h = full.height;
  } else {
    WsWindow *own = nullptr;
    if (!compositorOwnsOutput() || !(own = windowForId(SDL_GetWindowID(window)))) return false;
    w = own->width;
    h = own->height;
  }
  int ww, wh;
  SDL_GetWindowSize(window, &ww, &wh);
  const Letterbox box = letterbox(w, h, ww, wh);
  // Floor division, so positions left of or above the picture stay negative.
  auto toPicture = [](long v, long size, long shown) {
    long p = v * size;
    // Example: p = -640 with shown 1280 gives -((640 + 1279) / 1280) = -1, where truncating
    // division would give 0 and put the pointer inside the picture.
    return (int)(p >= 0 ? p / shown : -((-p + shown - 1) / shown));
  };
  *x = toPicture(windowX - box.left, w, box.width);
  *y = toPicture(windowY - box.top, h, box.height);
  return true;
}

// Binds the offscreen frame, first making it or remaking it at the game's size, when the context
// draws to a picture. Otherwise it binds the window's own framebuffer, if a frame was ever made.
// Without framebuffer support nothing is bound.
void bindFrame(Context *c) {
  SDL_Window *window;
  int w, h;
  if (!drawsToPicture(c, &window, &w, &h)) {
    if (c->frame) pBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!contextHasFramebuffers(c) || !loadFramebufferCalls()) return;
  // A change of size drops both objects, and zeroing the ids makes the block below rebuild them at
  // w by h.
  if (c->frame && (c->frameWidth != w || c->frameHeight != h)) {
    pDeleteFramebuffers(1, &c->frame);
    pDeleteRenderbuffers(1, &c->frameColour);
    c->frame = c->frameColour = 0;
  }
  if (!c->frame) {
    pGenRenderbuffers(1, &c->frameColour);
    pBindRenderbuffer(GL_RENDERBUFFER, c->frameColour);
    pRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    pGenFramebuffers(1, &c->frame);
    pBindFramebuffer(GL_FRAMEBUFFER, c->frame);
    pFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->frameColour);
    c->frameWidth = w;
    c->frameHeight = h;
  }
  pBindFramebuffer(GL_FRAMEBUFFER, c->frame);
}

// True only while the current context has a frame and still draws to a picture, so a frame left
// over from an earlier full screen does not count.
bool drawsOffscreen() {
  Context *c = currentContext();
  SDL_Window *window;
  int w, h;
  return c && c->frame != 0 && drawsToPicture(c, &window, &w, &h);
}

// Covers the viewport with black at alpha 1 - intensity, with matrices and attributes saved and
// restored around it; intensity 0.25 gives 75% black, and a negative intensity gives full black.
void dimDrawable(float intensity, int width, int height) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, width, height);
  glDisable(GL_TEXTURE_2D);
  glDisable(0x84F5);  // rectangle textures
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 1.0f - (intensity < 0 ? 0 : intensity));
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(1, 0);
  glVertex2i(1, 1);
  glVertex2i(0, 1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
}

// Clears the window to black, blits the frame into the letterbox, dims the result by
// drawnIntensity, swaps, then binds the frame again and restores the clear colour, colour mask and
// scissor.
void presentPicture(Context *c) {
  SDL_Window *window;
  int w, h;
  if (!c->frame || !drawsToPicture(c, &window, &w, &h)) return;
  // The window's size is asked at every present: compositors and window
  // managers resize after the fact (tiling, scale changes).
  int ww, wh;
  SDL_GL_GetDrawableSize(window, &ww, &wh);
  const Letterbox box = letterbox(w, h, ww, wh);
  // Nearest filtering when the box is a whole multiple of the picture both ways, which keeps
  // pixels sharp: 640x480 shown at 1280x960 is whole, at 533x400 it is not.
  const bool whole = box.width % w == 0 && box.height % h == 0;
  // The game's GL state is left as it was.
  GLfloat clear[4];
  GLboolean mask[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  pBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  pBindFramebuffer(GL_READ_FRAMEBUFFER, c->frame);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL's origin is bottom-left, so the top margin becomes a bottom offset: 1080 - 60 - 960 = 60.
  const int x0 = box.left, y0 = wh - box.top - box.height;
  pBlitFramebuffer(0, 0, w, h, x0, y0, x0 + box.width, y0 + box.height, GL_COLOR_BUFFER_BIT,
                   whole ? GL_NEAREST : GL_LINEAR);
  const float intensity = drawnIntensity();
  if (intensity < 1.0f) {
    // The dimming goes into the window's own framebuffer after the blit, so the game's frame
    // itself stays undarkened.
    pBindFramebuffer(GL_FRAMEBUFFER, 0);
    dimDrawable(intensity, ww, wh);
  }
  SDL_GL_SwapWindow(window);
  // Read and draw targets both go back to the frame, so the game's next drawing is offscreen
  // again.
  pBindFramebuffer(GL_FRAMEBUFFER, c->frame);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// On a size change, presents again at once, but only for the current context's picture window
// under a compositor, so the new size is filled without waiting for the game's next swap.
void refitPicture(Uint32 windowId) {
  Context *c = currentContext();
  SDL_Window *window;
  int w, h;
  if (compositorOwnsOutput() && c && c->frame && drawsToPicture(c, &window, &w, &h) &&
      SDL_GetWindowID(window) == windowId)
    presentPicture(c);
}

}  // namespace ws
