// The modal alert on X11, drawn in this process on a connection of its own.
// No fork: a copy of the running game (audio thread, display connection
// and all) must never outlive or stand beside a dialog.
#include "AlertDialog.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace appsvc {

namespace {

const int kMargin = 16;
const int kButtonWidth = 80;
const int kWrapColumns = 64;

// Swallows every X error on the dialog's own connection, such as a refused focus, instead of
// letting the default handler end the process.
int quiet(Display *, XErrorEvent *) { return 0; }

// SIGTERM and SIGINT reach the dialog's loop through a pipe: the handlers
// SDL installs would only queue a quit event nobody reads while it is up.
int gSignalPipe[2] = {-1, -1};
// Only calls that are safe inside a handler: errno is saved so the interrupted code sees its own.
// The write end is non-blocking, so a full pipe drops the byte rather than hanging.
void onEndingSignal(int sig) {
  int saved = errno;
  unsigned char c = (unsigned char)sig;
  (void)!write(gSignalPipe[1], &c, 1);
  errno = saved;
}

// Installs the handlers only when the pipe could be made. Otherwise active stays false and the
// loop waits on the X connection alone.
struct EndingSignals {
  struct sigaction previous[2];
  bool active = false;
  EndingSignals() {
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onEndingSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &previous[0]);
    sigaction(SIGINT, &sa, &previous[1]);
    active = true;
  }
  // Restores the previous handlers before closing the pipe, so that a late signal cannot write to
  // a closed descriptor.
  ~EndingSignals() {
    if (!active) return;
    sigaction(SIGTERM, &previous[0], nullptr);
    sigaction(SIGINT, &previous[1], nullptr);
    close(gSignalPipe[0]);
    close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
  }
  // The signal that arrived, or 0.
  int pending() const {
    unsigned char c = 0;
    // The read end is non-blocking, so an empty pipe answers 0 at once instead of stalling the
    // loop.
    return active && read(gSignalPipe[0], &c, 1) == 1 ? c : 0;
  }
};

}  // namespace

// Lines of at most kWrapColumns characters, broken at spaces where possible.
std::vector<std::string> wrapAlertText(const char *text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char *p = text;; p++) {
    if (*p == '\n' || *p == 0) {
      // Each '\n' and the end both flush the line. An empty text therefore gives one empty line,
      // and a trailing '\n' gives an empty last line.
      lines.push_back(line);
      line.clear();
      if (*p == 0) break;
      continue;
    }
    line += *p;
    // A line is cut when it reaches kWrapColumns + 1 characters. If its last space is at index 40,
    // the first 40 characters go out and the rest after the space carries on. With no space, or
    // only one at index 0, the first 64 go out and the last character carries on.
    if ((int)line.size() > kWrapColumns) {
      size_t cut = line.rfind(' ');
      if (cut == std::string::npos || cut == 0) cut = line.size() - 1;
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut + (line[cut] == ' ' ? 1 : 0));
    }
  }
  return lines;
}

bool showAlertDialog(const char *title, const char *text, int *endingSignal) {
  *endingSignal = 0;
  Display *d = XOpenDisplay(nullptr);
  if (!d) return false;
  XFontStruct *font = XLoadQueryFont(d, "fixed");
  if (!font) {
    XCloseDisplay(d);
    return false;
  }
  // Kept so that it can be put back once the window is gone.
  int (*previousHandler)(Display *, XErrorEvent *) = XSetErrorHandler(quiet);

  std::vector<std::string> lines = wrapAlertText(text);
  const int lineHeight = font->ascent + font->descent + 2;
  int textWidth = 0;
  for (const std::string &l : lines) {
    int w = XTextWidth(font, l.c_str(), (int)l.size());
    if (w > textWidth) textWidth = w;
  }
  const int buttonHeight = lineHeight + 10;
  // At least 240 pixels of content, so that a short text still gets a usable box.
  const int width = std::max(textWidth, 240) + 2 * kMargin;
  // The layout stacks margin, text, margin, button and margin. For example, three lines with a
  // font of ascent 11 and descent 2 give lineHeight 15 and buttonHeight 25, so the height is 16 +
  // 45 + 16 + 25 + 16 = 118.
  const int height = kMargin + (int)lines.size() * lineHeight + kMargin + buttonHeight + kMargin;
  const int screen = DefaultScreen(d);
  // Centred across the screen and a third of the way down.
  const int left = (DisplayWidth(d, screen) - width) / 2, top = (DisplayHeight(d, screen) - height) / 3;
  const int buttonX = (width - kButtonWidth) / 2, buttonY = height - kMargin - buttonHeight;

  Window win = XCreateSimpleWindow(d, RootWindow(d, screen), left, top, width, height, 1, BlackPixel(d, screen),
                                   WhitePixel(d, screen));
  XStoreName(d, win, title);
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, win, &deleteWindow, 1);
  Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(d, win, type, XA_ATOM, 32, PropModeReplace, (unsigned char *)&dialog, 1);
  // A fixed size: the layout does not follow resizing.
  XSizeHints *hints = XAllocSizeHints();
  hints->flags = PPosition | PMinSize | PMaxSize;
  hints->x = left;
  hints->y = top;
  hints->min_width = hints->max_width = width;
  hints->min_height = hints->max_height = height;
  XSetWMNormalHints(d, win, hints);
  XFree(hints);
  XSelectInput(d, win, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  GC gc = XCreateGC(d, win, 0, nullptr);
  XSetFont(d, gc, font->fid);
  XSetForeground(d, gc, BlackPixel(d, screen));
  XMapRaised(d, win);

  bool pressedOnButton = false;
  EndingSignals signals;
  for (bool done = false; !done;) {
    if ((*endingSignal = signals.pending()) != 0) break;
    // With nothing queued, the loop blocks on both the X socket and the signal pipe, then goes
    // round to check for a signal first.
    if (!XPending(d)) {
      struct pollfd wait[2] = {{ConnectionNumber(d), POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
      poll(wait, signals.active ? 2 : 1, -1);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case MapNotify:
        // Keys go to the dialog while it is up (a window manager may refuse;
        // the quiet handler keeps that harmless).
        XSetInputFocus(d, win, RevertToParent, CurrentTime);
        break;
      case Expose:
        // A nonzero count means more Expose events follow, so the whole window is drawn once, on
        // the last.
        if (e.xexpose.count != 0) break;
        XClearWindow(d, win);
        for (size_t i = 0; i < lines.size(); i++)
          XDrawString(d, win, gc, kMargin, kMargin + (int)i * lineHeight + font->ascent, lines[i].c_str(),
                      (int)lines[i].size());
        XDrawRectangle(d, win, gc, buttonX, buttonY, kButtonWidth, buttonHeight);
        XDrawString(d, win, gc, buttonX + (kButtonWidth - XTextWidth(font, "OK", 2)) / 2,
                    buttonY + 5 + font->ascent, "OK", 2);
        break;
      case KeyPress: {
        KeySym k = XLookupKeysym(&e.xkey, 0);
        if (k == XK_Return || k == XK_KP_Enter || k == XK_Escape || k == XK_space) done = true;
        break;
      }
      case ButtonPress:
      case ButtonRelease: {
        bool onButton = e.xbutton.x >= buttonX && e.xbutton.x < buttonX + kButtonWidth && e.xbutton.y >= buttonY &&
                        e.xbutton.y < buttonY + buttonHeight;
        // A click counts only when both the press and the release fall on the button.
        if (e.type == ButtonPress)
          pressedOnButton = onButton;
        else if (pressedOnButton && onButton)
          done = true;
        break;
      }
      case ClientMessage:
        if ((Atom)e.xclient.data.l[0] == deleteWindow) done = true;
        break;
      default:
        break;
    }
  }
  XFreeGC(d, gc);
  XDestroyWindow(d, win);
  XFreeFont(d, font);
  // Waits for the server to handle the frees so that any error still reaches the quiet handler
  // before the previous one returns.
  XSync(d, False);
  XSetErrorHandler(previousHandler);
  XCloseDisplay(d);
  return true;
}

}  // namespace appsvc
