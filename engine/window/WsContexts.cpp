// OpenGL contexts, their drawables, the swap interval, and presenting a
// frame.
#include <cstdio>
#include <cstring>

#include "WsInternal.h"

namespace ws {

namespace {
Context *gCurrent = nullptr;

bool hasExtension(const char *list, const char *name) {
  size_t n = strlen(name);
  for (const char *p = list; (p = strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
  return false;
}

// What a context does when it is made current on a drawable it was not on
// before: the swap interval asked for it applies to the new drawable too,
// and the first real drawable sets the viewport to its size.
void settleOnDrawable(Context *c, SDL_Window *drawable) {
  if (c->lastDrawable == drawable) return;
  c->lastDrawable = drawable;
  if (c->swapInterval != kIntervalUnset) applySwapInterval(c->swapInterval);
  if (drawable == hostWindow() || c->viewportSet) return;
  c->viewportSet = true;
  SDL_Window *shown;
  int w, h;
  // The offscreen frame, where there is one, is the drawing area.
  if (!drawsToPicture(c, &shown, &w, &h)) SDL_GL_GetDrawableSize(drawable, &w, &h);
  glViewport(0, 0, w, h);
}
}  // namespace

Context *currentContext() { return gCurrent; }

SDL_Window *drawableOf(Context *c) {
  const FullScreen &full = fullScreenState();
  if (full.owner == c && full.window) return full.window;
  if (c->drawable) return c->drawable->sdl;
  return hostWindow();
}

bool openGLPresent() {
  // SDL loads the OpenGL library with its first OpenGL window (on Wayland
  // not before).
  if (!hostWindow()) return false;
  return SDL_GL_GetProcAddress("glGetString") != nullptr;
}

PixelFormat *choosePixelFormat(int, const int *attributes) {
  if (!openGLPresent()) return nullptr;
  PixelFormat f = {false, false, 0};
  bool rgba = false;
  for (const int *a = attributes; *a != kAttrNone; a++) {
    switch (*a) {
      case kAttrRGBA: rgba = true; break;
      case kAttrDoubleBuffer: f.doubleBuffer = true; break;
      case kAttrFullScreen: f.fullScreen = true; break;
      case kAttrPixelSize: f.pixelSize = *++a; break;
      default: break;
    }
  }
  if (!rgba) return nullptr;  // colour-index formats do not exist here
  return new PixelFormat(f);
}

void destroyPixelFormat(PixelFormat *format) { delete format; }

Context *createContext(PixelFormat *format, Context *share) {
  if (!format || !hostWindow()) return nullptr;
  Context *previous = gCurrent;
  if (share) {
    if (SDL_GL_MakeCurrent(drawableOf(share), share->gl) != 0) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  } else {
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  }
  SDL_GLContext gl = newGLContext();
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  // Making a context does not change which one is current.
  gCurrent = nullptr;
  if (share) share->lastDrawable = nullptr;  // made current above
  if (previous)
    makeCurrent(previous);
  else
    SDL_GL_MakeCurrent(hostWindow(), nullptr);
  if (!gl) return nullptr;
  // A context made to stand in for another (the full screen's for the
  // window's) keeps the frame pacing asked of that one.
  int interval = share ? share->swapInterval : (int)kIntervalUnset;
  return new Context{gl, nullptr, interval, hostWindow(), false, -1, -1, 0, 0, 0, 0};
}

void destroyContext(Context *context) {
  if (!context) return;
  forgetPresentedFrame(context);
  if (fullScreenState().owner == context) leaveFullScreen();
  if (gCurrent == context) makeCurrent(nullptr);
  deleteGLContext(context->gl);  // its offscreen frame goes with it
  delete context;
}

bool setDrawable(Context *context, WsWindow *window) {
  if (!context) return false;
  if (fullScreenState().owner == context) leaveFullScreen();
  context->drawable = window;
  if (gCurrent == context) makeCurrent(context);
  return true;
}

bool makeCurrent(Context *context) {
  if (!context) {
    gCurrent = nullptr;
    if (videoAvailable()) SDL_GL_MakeCurrent(hostWindow(), nullptr);
    return true;
  }
  SDL_Window *drawable = drawableOf(context);
  if (SDL_GL_MakeCurrent(drawable, context->gl) != 0) return false;
  gCurrent = context;
  settleOnDrawable(context, drawable);
  bindFrame(context);
  return true;
}

bool contextHasFramebuffers(Context *c) {
  if (c->framebuffers < 0) {
    Context *previous = gCurrent;
    if (previous != c) SDL_GL_MakeCurrent(drawableOf(c), c->gl);
    const char *ext = (const char *)glGetString(GL_EXTENSIONS);
    c->framebuffers = ext && (hasExtension(ext, "GL_ARB_framebuffer_object") ||
                              (hasExtension(ext, "GL_EXT_framebuffer_object") &&
                               hasExtension(ext, "GL_EXT_framebuffer_blit")))
                          ? 1
                          : 0;
    if (previous != c) {
      c->lastDrawable = nullptr;
      if (previous)
        makeCurrent(previous);
      else
        SDL_GL_MakeCurrent(hostWindow(), nullptr);
    }
  }
  return c->framebuffers == 1;
}

bool contextHasPixelBuffers(Context *c) {
  if (c->pixelBuffers < 0) {
    const char *ext = (const char *)glGetString(GL_EXTENSIONS);
    const char *version = (const char *)glGetString(GL_VERSION);
    int major = 0, minor = 0;
    if (version) sscanf(version, "%d.%d", &major, &minor);
    c->pixelBuffers = (major > 2 || (major == 2 && minor >= 1) ||
                       (ext && (hasExtension(ext, "GL_ARB_pixel_buffer_object") ||
                                hasExtension(ext, "GL_EXT_pixel_buffer_object"))))
                          ? 1
                          : 0;
  }
  return c->pixelBuffers == 1;
}

void updateContext(Context *context) {
  // SDL follows a drawable's size by itself; only the offscreen frame may
  // need remaking.
  if (context && gCurrent == context) bindFrame(context);
}

void setSwapInterval(Context *context, int interval) {
  if (!context) return;
  context->swapInterval = interval;
  if (gCurrent == context) applySwapInterval(interval);
}

int swapInterval(Context *context) { return context ? context->swapInterval : 0; }

void swapBuffers(Context *context) {
  if (!context) return;
  keepPresentedFrame(context);
  keepDisplayGuarded();
  SDL_Window *shown;
  int w, h;
  if (gCurrent == context && context->frame && drawsToPicture(context, &shown, &w, &h)) {
    presentPicture(context);
    return;
  }
  const FullScreen &full = fullScreenState();
  SDL_Window *window = full.owner == context && full.window ? full.window
                       : context->drawable                  ? context->drawable->sdl
                                                            : nullptr;
  if (!window) return;
  if (gCurrent == context && drawnIntensity() < 1.0f) {
    SDL_GL_GetDrawableSize(window, &w, &h);
    dimDrawable(drawnIntensity(), w, h);
  }
  SDL_GL_SwapWindow(window);
}

}  // namespace ws
