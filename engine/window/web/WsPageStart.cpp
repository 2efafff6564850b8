// Bringing the video side up in a web page: SDL's Emscripten driver on the
// page's canvas, with a WebGL 2 context (the engine's OpenGL 1.x runs on
// Emscripten's emulation of it, which needs WebGL 2 for RGBA8 textures and
// reading the frame back).
#include <emscripten.h>

#include <cstdio>

#include "../WsInternal.h"
#include "AppServices.h"

namespace ws {

namespace {
// Under node (the tools) there is no page, and SDL's driver would reach for
// one all the same.
EM_JS(int, pageHasCanvas, (), { return typeof document === "object" && !!Module["canvas"]; });
}  // namespace

bool videoAvailable() {
  static int state = -1;
  if (state >= 0) return state == 1;
  state = 0;
  if (!pageHasCanvas()) {
    fprintf(stderr, "%s: a web page with a canvas is needed to show the game.\n", appsvc::appName());
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "%s: the page's canvas cannot be drawn on (%s).\n", appsvc::appName(), SDL_GetError());
    return false;
  }
  state = 1;
  videoCameUp();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  return true;
}

// The canvas shows the frame as drawn, at the game's size: the page, not a
// compositor, decides how large it looks. Its colour tables cannot be set
// (SDL's ramp refuses), so fades are drawn in the frame all the same.
bool compositorOwnsOutput() { return false; }

}  // namespace ws
