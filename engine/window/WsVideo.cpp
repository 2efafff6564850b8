// Bringing the video side up, the hidden host window, and the display's
// size and depth.
#include <cstdio>
#include <cstdlib>

#include "AppServices.h"
#include "WsInternal.h"

namespace ws {

namespace {
bool gTried = false;
bool gVideo = false;

bool named(const char *value) { return value && value[0]; }

// One line that names what is missing: the variable that is empty or the
// display that did not answer. Whatever fails after this (the drawing
// context, the window) fails only for want of a desktop, so it is the whole
// story.
void sayNoDesktop() {
  const char *driver = getenv("SDL_VIDEODRIVER");
  const char *x11 = getenv("DISPLAY");
  const char *wayland = getenv("WAYLAND_DISPLAY");
  char need[96];
  snprintf(need, sizeof need, "%s: a graphical desktop is needed", appsvc::appName());
  if (named(driver))
    fprintf(stderr, "%s, and the video driver \"%s\" named by SDL_VIDEODRIVER cannot open one (%s).\n", need,
            driver, SDL_GetError());
  else if (!named(x11) && !named(wayland))
    fprintf(stderr, "%s, and none is named: DISPLAY and WAYLAND_DISPLAY are empty.\n", need);
  else if (named(x11) && named(wayland))
    fprintf(stderr, "%s, and neither the Wayland display \"%s\" (WAYLAND_DISPLAY) nor the X display \"%s\" (DISPLAY) can be opened.\n",
            need, wayland, x11);
  else if (named(wayland))
    fprintf(stderr, "%s, and the Wayland display \"%s\" named by WAYLAND_DISPLAY cannot be opened (DISPLAY is empty).\n",
            need, wayland);
  else
    fprintf(stderr, "%s, and the X display \"%s\" named by DISPLAY cannot be opened.\n", need, x11);
}
}  // namespace

bool videoAvailable() {
  if (gTried) return gVideo;
  gTried = true;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A desktop is needed: never fall back on an invisible off-screen driver.
  // SDL_VIDEODRIVER in the environment still wins.
  const char *wayland = getenv("WAYLAND_DISPLAY");
  const char *x11 = getenv("DISPLAY");
  bool onWayland = named(wayland);
  if (onWayland && !named(getenv("SDL_VIDEODRIVER"))) {
    // SDL's Wayland start-up crashes on a compositor that lacks what it
    // needs (a seat, on a headless one): ask first, and take X11 instead
    // where there is one.
    if (const char *lacks = waylandLacks(wayland)) {
      onWayland = false;
      if (!named(x11)) {
        fprintf(stderr, "Quarvel: the Wayland display \"%s\" %s, and no X display is named (DISPLAY is empty).\n",
                wayland, lacks);
        return false;
      }
    }
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, onWayland ? "wayland,x11" : "x11");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // An X display that never answers fails as one that refuses, after a
  // moment instead of never.
  if (!named(wayland) && !named(getenv("SDL_VIDEODRIVER")) && !x11DisplayAnswers(getenv("DISPLAY"), 3000)) {
    sayNoDesktop();
    return false;
  }
  // Modes and tables a game that died left behind are not the desktop's own.
  recoverDisplay();
  NoSessionBusAutolaunch noBusHelper;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    sayNoDesktop();
    return false;
  }
  gVideo = true;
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
  return true;
}

bool compositorOwnsOutput() {
  static int known = -1;
  if (known < 0 && videoAvailable()) known = waylandDesktop() || x11IsXWayland() ? 1 : 0;
  return known == 1;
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
