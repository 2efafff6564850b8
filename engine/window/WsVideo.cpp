// What every platform does once its video side is up, the hidden host
// window, and the display's size and depth. Bringing the video side up is
// the platform's own (WsDesktopStart.cpp, web/WsPageStart.cpp).
#include "WsInternal.h"

namespace ws {

void videoCameUp() {
  watchInputEdges();
  // Key events carry the character typed, which the desktop only composes
  // (with the keyboard layout and the modifiers) while text input is on.
  SDL_StartTextInput();
  // Every window gets the same visual, so any context can draw into any
  // window. No depth buffer: the engine draws in 2D.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

SDL_Window *hostWindow() {
  static SDL_Window *host = nullptr;
  if (!host && videoAvailable())
    host = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  return host;
}

bool displayBounds(int *width, int *height) {
  SDL_Rect r;
  if (!videoAvailable() || SDL_GetDisplayBounds(0, &r) != 0) return false;
  *width = r.w;
  *height = r.h;
  return true;
}

bool displayDepth(int *bits) {
  SDL_DisplayMode mode;
  if (!videoAvailable() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *bits = SDL_BITSPERPIXEL(mode.format);
  return true;
}

bool setDisplayDepth(int) {
  // Desktops here keep their own depth; the drawing context converts.
  return false;
}

}  // namespace ws
