// What only Wayland has: whether a compositor offers what SDL needs before
// SDL is let near it, and whether SDL ended up on Wayland.
#include <cstring>

#include "../WsInternal.h"
#include "WsWaylandWire.h"

namespace ws {

const char *waylandLacks(const char *display) {
  WaylandWire wire;
  if (!wire.open(display)) return "does not answer";
  // SDL's Wayland start-up needs surfaces, desktop windows and a seat for
  // the keyboard and pointer; without a seat it crashes.
  static const char *const needed[][2] = {
      {"wl_compositor", "offers no surfaces (wl_compositor)"},
      {"xdg_wm_base", "offers no desktop windows (xdg_wm_base)"},
      {"wl_seat", "offers no input seat (wl_seat) for the keyboard and pointer"},
  };
  for (const auto &n : needed)
    if (!wire.find(n[0])) return n[1];
  return nullptr;
}

bool waylandDesktop() {
  const char *driver = SDL_GetCurrentVideoDriver();
  return driver && strcmp(driver, "wayland") == 0;
}

}  // namespace ws
