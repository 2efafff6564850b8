// Full screen in a page: the game's picture is the page's canvas at the
// game's own size, at any refresh rate, as though the display had switched
// to that mode. The page itself offers the browser's full screen (the shell
// letterboxes the canvas there, and SDL maps the pointer back): only a
// click of the player's may ask for it.
#include <cstdio>

#include <emscripten.h>

#include "../WsInternal.h"

namespace ws {

namespace {
FullScreen gFull;
char gFullTitle[256] = "";
int gFullScreenAttempts = 0;
}  // namespace

const FullScreen &fullScreenState() { return gFull; }

void leaveFullScreen() {
  Context *owner = gFull.owner;
  if (!gFull.window) return;
  gFull.owner = nullptr;
  SDL_Window *window = gFull.window;
  gFull.window = nullptr;
  if (owner && currentContext() == owner) makeCurrent(owner);
  SDL_DestroyWindow(window);
}

void setFullScreenTitle(const char *title) {
  snprintf(gFullTitle, sizeof gFullTitle, "%s", title);
  // The page's title is the window title the player sees.
  if (gFullTitle[0]) emscripten_set_window_title(gFullTitle);
}

bool setFullScreen(Context *context, int width, int height, int) {
  gFullScreenAttempts++;
  if (!context || !videoAvailable() || width <= 0 || height <= 0) return false;
  if (gFull.owner && gFull.owner != context) leaveFullScreen();
  if (!gFull.window) {
    gFull.window = SDL_CreateWindow(gFullTitle, 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!gFull.window) return false;
  } else {
    SDL_SetWindowSize(gFull.window, width, height);
  }
  gFull.owner = context;
  gFull.width = width;
  gFull.height = height;
  gFull.covering = false;
  if (currentContext() == context) makeCurrent(context);
  return true;
}

FullScreenError lastFullScreenError() { return kFullScreenRefused; }

void setDisplayModeScript(DisplayModeScript) {}

int fullScreenAttempts() { return gFullScreenAttempts; }

bool fullScreenCovers() { return false; }

}  // namespace ws
