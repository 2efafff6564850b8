#ifndef WSX11_H
#define WSX11_H

// The X server connection SDL opened, for the few things the layer asks of
// the server directly. Only the layer's X11 files include this (Xlib's
// macros clash with ordinary names elsewhere).
#include <X11/Xlib.h>

namespace ws {

// Null where the desktop is not X11 or no display is open.
Display *x11Display();

// While one lives, X errors on `display` are dropped instead of ending the
// program through Xlib's default handler (a CRTC or mode that went away
// between two requests); it syncs before it goes, so every request made
// meanwhile has been answered.
class QuietErrors {
 public:
  explicit QuietErrors(Display *display) : _display(display), _previous(XSetErrorHandler(ignore)) {}
  ~QuietErrors() {
    XSync(_display, False);
    XSetErrorHandler(_previous);
  }
  QuietErrors(const QuietErrors &) = delete;
  QuietErrors &operator=(const QuietErrors &) = delete;

 private:
  static int ignore(Display *, XErrorEvent *) { return 0; }
  Display *_display;
  int (*_previous)(Display *, XErrorEvent *);
};

}  // namespace ws

#endif
