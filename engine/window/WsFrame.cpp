// The covering full screen's offscreen frame: the game draws at its own
// size into a framebuffer object, and each swap shows it centred on black
// at the largest whole scale that fits.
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

bool covers(Context *c) {
  const FullScreen &full = fullScreenState();
  return full.owner == c && full.covering;
}

}  // namespace

void bindFrame(Context *c) {
  const FullScreen &full = fullScreenState();
  if (!covers(c)) {
    if (c->frame) pBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!contextHasFramebuffers(c) || !loadFramebufferCalls()) return;
  if (c->frame && (c->frameWidth != full.width || c->frameHeight != full.height)) {
    pDeleteFramebuffers(1, &c->frame);
    pDeleteRenderbuffers(1, &c->frameColour);
    c->frame = c->frameColour = 0;
  }
  if (!c->frame) {
    pGenRenderbuffers(1, &c->frameColour);
    pBindRenderbuffer(GL_RENDERBUFFER, c->frameColour);
    pRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, full.width, full.height);
    pGenFramebuffers(1, &c->frame);
    pBindFramebuffer(GL_FRAMEBUFFER, c->frame);
    pFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->frameColour);
    c->frameWidth = full.width;
    c->frameHeight = full.height;
  }
  pBindFramebuffer(GL_FRAMEBUFFER, c->frame);
}

bool drawsOffscreen() {
  Context *c = currentContext();
  return c && covers(c) && c->frame != 0;
}

void presentCovering(Context *c) {
  const FullScreen &full = fullScreenState();
  if (!c->frame) return;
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
  int x0 = full.left, y0 = full.windowHeight - full.top - full.height * full.scale;
  pBlitFramebuffer(0, 0, full.width, full.height, x0, y0, x0 + full.width * full.scale,
                   y0 + full.height * full.scale, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(full.window);
  pBindFramebuffer(GL_FRAMEBUFFER, c->frame);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace ws
