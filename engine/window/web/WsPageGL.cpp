// The page's OpenGL: a canvas has one WebGL context, so every context of
// ours is that one. They share textures as the engine's contexts must, by
// being the same; the last of ours to go takes it with it.
#include "../WsInternal.h"

namespace ws {

namespace {
SDL_GLContext gPageGL = nullptr;
int gUsers = 0;
}  // namespace

SDL_GLContext newGLContext() {
  if (!gPageGL)
    gPageGL = SDL_GL_CreateContext(hostWindow());
  else
    SDL_GL_MakeCurrent(hostWindow(), gPageGL);  // as a new context would be
  if (gPageGL) gUsers++;
  return gPageGL;
}

void deleteGLContext(SDL_GLContext gl) {
  if (!gl || gl != gPageGL || --gUsers > 0) return;
  SDL_GL_DeleteContext(gPageGL);
  gPageGL = nullptr;
}

// The browser shows the canvas whenever the page hands control back, and
// the game's own limiter keeps its pace; an interval would ask Emscripten
// for a main loop the game does not have.
void applySwapInterval(int) {}

}  // namespace ws
