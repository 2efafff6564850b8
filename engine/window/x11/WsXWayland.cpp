// Recognising XWayland from the X server itself: its RandR modes are
// emulated (the compositor scales a window, the output never switches) and
// its CRTC gamma tables take writes that change nothing on screen.
#include <X11/extensions/Xrandr.h>

#include <cstring>

#include "../WsInternal.h"
#include "WsX11.h"

namespace ws {

bool x11IsXWayland() {
  static int known = -1;
  if (known >= 0) return known == 1;
  Display *display = x11Display();
  if (!display) return false;
  int opcode, event, error;
  bool xwayland = XQueryExtension(display, "XWAYLAND", &opcode, &event, &error);
  // Servers older than that extension still name their outputs after it.
  if (!xwayland) {
    QuietErrors quiet(display);
    if (XRRScreenResources *res = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display))) {
      for (int i = 0; i < res->noutput && !xwayland; i++)
        if (XRROutputInfo *info = XRRGetOutputInfo(display, res, res->outputs[i])) {
          xwayland = strncmp(info->name, "XWAYLAND", 8) == 0;
          XRRFreeOutputInfo(info);
        }
      XRRFreeScreenResources(res);
    }
  }
  known = xwayland ? 1 : 0;
  return xwayland;
}

}  // namespace ws
