// What the layer asks of the X server directly. Live pointer and button
// state: SDL keeps the desktop-wide pointer position cached until it sees
// certain input events, which a pointer moved by another program (or by a
// test) may never send; asking the server is always current. And a wait
// on the connection itself, for the waits that sleep until input comes.
#include "WsX11.h"

#include <SDL_syswm.h>
#include <poll.h>

#include "../WsInternal.h"

namespace ws {

Display *x11Display() {
  SDL_Window *host = hostWindow();
  if (!host) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(host, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

bool x11Pointer(int *x, int *y, bool *primaryDown) {
  Display *display = x11Display();
  if (!display) return false;
  Window root, child;
  int rootX, rootY, winX, winY;
  unsigned int mask;
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
    return false;
  *x = rootX;
  *y = rootY;
  *primaryDown = (mask & Button1Mask) != 0;
  return true;
}

bool x11WaitForInput(int timeoutMs) {
  Display *display = x11Display();
  if (!display) return false;
  // A reply read for another request brings the events sent before it
  // along into Xlib's queue, where the socket no longer shows them.
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  XFlush(display);
  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  poll(&connection, 1, timeoutMs);
  return true;
}

bool x11WindowPointer(SDL_Window *window, int *x, int *y) {
  Display *display = x11Display();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!display || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Window root, child;
  int rootX, rootY;
  unsigned int mask;
  // Relative to the window itself: whatever frame a window manager put
  // around it is not counted.
  return XQueryPointer(display, info.info.x11.window, &root, &child, &rootX, &rootY, x, y, &mask);
}

}  // namespace ws
