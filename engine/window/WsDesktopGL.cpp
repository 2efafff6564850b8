// The desktop's OpenGL contexts: each of ours is one of the desktop's, and
// the swap interval goes to the drawable the context is current on.
#include "WsInternal.h"

namespace ws {

SDL_GLContext newGLContext() { return SDL_GL_CreateContext(hostWindow()); }

void deleteGLContext(SDL_GLContext gl) { SDL_GL_DeleteContext(gl); }

void applySwapInterval(int interval) {
  // Where a compositor owns the output, a swap that waits for it holds every
  // frame to the output's refresh (16.7 ms at 60 Hz), while the game counts
  // its motion per frame at its own 13 ms pace: it would run at 78% speed.
  // The compositor never tears, so the frame is handed over without waiting
  // and the game's own limiter keeps the pace. Displays without an interval
  // ignore it.
  SDL_GL_SetSwapInterval(compositorOwnsOutput() ? 0 : interval);
}

}  // namespace ws
