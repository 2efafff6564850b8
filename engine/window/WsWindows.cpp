// Document windows, the current port, and the menu bar that is not there.
#include <algorithm>

#include "WsInternal.h"

namespace ws {

namespace {
std::vector<WsWindow *> gWindows;
WsWindow *gPort = nullptr;
WsWindow *gFront = nullptr;
}  // namespace

WsWindow *createWindow(int left, int top, int width, int height, bool, bool) {
  if (!videoAvailable()) return nullptr;
  hostWindow();
  // Where a compositor owns the output it decides the window's size (a
  // tile, a maximised window), and the game's window takes the size given
  // and shows its picture fitted in it. A window of fixed size would be
  // left floating at 640 by 480 (sway does that to an X window whose size
  // hints fix it) and could not be resized by the player. On X11 with real
  // modes the window stays the size it was made.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (compositorOwnsOutput()) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window *w = SDL_CreateWindow("", left, top, width, height, flags);
  if (!w) return nullptr;
  WsWindow *win = new WsWindow{w, width, height};
  gWindows.push_back(win);
  return win;
}

void destroyWindow(WsWindow *window) {
  if (!window) return;
  if (gPort == window) gPort = nullptr;
  if (gFront == window) gFront = nullptr;
  forgetWindowHandlers(window);
  gWindows.erase(std::remove(gWindows.begin(), gWindows.end(), window), gWindows.end());
  SDL_DestroyWindow(window->sdl);
  delete window;
}

WsWindow *windowForId(Uint32 id) {
  for (WsWindow *w : gWindows)
    if (SDL_GetWindowID(w->sdl) == id) return w;
  return nullptr;
}

WsWindow *frontWindow() { return gFront; }

uint32_t platformWindowId(WsWindow *window) { return window ? SDL_GetWindowID(window->sdl) : 0; }

void showWindow(WsWindow *window) { SDL_ShowWindow(window->sdl); }

void raiseWindow(WsWindow *window) {
  gFront = window;
  SDL_RaiseWindow(window->sdl);
  // Without a window manager nobody else hands out the keyboard.
  if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) SDL_SetWindowInputFocus(window->sdl);
}

void windowBounds(WsWindow *window, int *left, int *top, int *width, int *height) {
  SDL_GetWindowPosition(window->sdl, left, top);
  SDL_GetWindowSize(window->sdl, width, height);
}

void setWindowTitle(WsWindow *window, const char *title) { SDL_SetWindowTitle(window->sdl, title); }

void collapseWindow(WsWindow *window) { SDL_MinimizeWindow(window->sdl); }

void expandWindow(WsWindow *window) { SDL_RestoreWindow(window->sdl); }

bool windowHasFocus(WsWindow *window) {
  SDL_PumpEvents();
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void setCurrentPort(WsWindow *window) { gPort = window; }

WsWindow *currentPort() { return gPort; }

void hideMenuBar() {}

void showMenuBar() {}

}  // namespace ws
