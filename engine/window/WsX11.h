#ifndef WSX11_H
#define WSX11_H

// The X server connection SDL opened, for the few things the layer asks of
// the server directly. Only the layer's X11 files include this (Xlib's
// macros clash with ordinary names elsewhere).
#include <X11/Xlib.h>

namespace ws {

// Null where the desktop is not X11 or no display is open.
Display *x11Display();

}  // namespace ws

#endif
