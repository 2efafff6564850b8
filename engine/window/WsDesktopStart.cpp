// Bringing the video side up on a Linux desktop: Wayland where the
// compositor offers what SDL needs, X11 otherwise, and one line that says
// what is missing where neither can be opened.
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
  videoCameUp();
  return true;
}

bool compositorOwnsOutput() {
  static int known = -1;
  if (known < 0 && videoAvailable()) known = waylandDesktop() || x11IsXWayland() ? 1 : 0;
  return known == 1;
}

}  // namespace ws
