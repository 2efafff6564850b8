// Kept apart: Xlib's macros clash with the test framework's names.
#include "support/CrtcTables.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// Reads and writes the X server's per-CRTC gamma tables, and the screen and mode size, each call
// over a connection of its own that ServerConnection opens and closes. Each function fetches the
// current screen resources and walks the CRTCs in order. Without a display or resources, reads
// give empty or zeroed results and the write gives false.
struct ServerConnection {
  Display *d = XOpenDisplay(nullptr);
  XRRScreenResources *res = nullptr;
  ServerConnection() {
    if (d) res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
  }
  ~ServerConnection() {
    if (res) XRRFreeScreenResources(res);
    if (d) XCloseDisplay(d);
  }
};

}  // namespace

std::vector<CrtcTable> readCrtcTables() {
  std::vector<CrtcTable> tables;
  ServerConnection c;
  if (!c.res) return tables;
  for (int i = 0; i < c.res->ncrtc; i++) {
    // CRTCs with a gamma size below 2 are left out here and in writeCrtcTables, so the nth table
    // read lines up with the nth CRTC written.
    if (XRRGetCrtcGammaSize(c.d, c.res->crtcs[i]) < 2) continue;
    XRRCrtcGamma *g = XRRGetCrtcGamma(c.d, c.res->crtcs[i]);
    if (!g) continue;
    CrtcTable t;
    t.red.assign(g->red, g->red + g->size);
    t.green.assign(g->green, g->green + g->size);
    t.blue.assign(g->blue, g->blue + g->size);
    XRRFreeGamma(g);
    tables.push_back(t);
  }
  return tables;
}

bool writeCrtcTables(const std::vector<CrtcTable> &tables) {
  ServerConnection c;
  if (!c.res) return false;
  size_t n = 0;
  for (int i = 0; i < c.res->ncrtc && n < tables.size(); i++) {
    int size = XRRGetCrtcGammaSize(c.d, c.res->crtcs[i]);
    if (size < 2) continue;
    const CrtcTable &t = tables[n++];
    // A size unlike the one read stops with false, and CRTCs set before this one stay set.
    if ((int)t.red.size() != size) return false;
    XRRCrtcGamma *g = XRRAllocGamma(size);
    for (int j = 0; j < size; j++) {
      g->red[j] = t.red[j];
      g->green[j] = t.green[j];
      g->blue[j] = t.blue[j];
    }
    XRRSetCrtcGamma(c.d, c.res->crtcs[i], g);
    XRRFreeGamma(g);
  }
  // Waits for the server to apply every table before the connection closes.
  XSync(c.d, False);
  // Fewer usable CRTCs than tables gives false.
  return n == tables.size();
}

ScreenState readScreenState() {
  ScreenState state;
  ServerConnection c;  // a fresh connection: Xlib keeps the size it opened with
  if (!c.res) return state;
  state.width = DisplayWidth(c.d, DefaultScreen(c.d));
  state.height = DisplayHeight(c.d, DefaultScreen(c.d));
  for (int i = 0; i < c.res->ncrtc; i++) {
    XRRCrtcInfo *info = XRRGetCrtcInfo(c.d, c.res, c.res->crtcs[i]);
    if (!info) continue;
    // A CRTC with no mode is off; the first lit one gives the mode size.
    bool lit = info->mode != None;
    if (lit) {
      state.modeWidth = (int)info->width;
      state.modeHeight = (int)info->height;
    }
    XRRFreeCrtcInfo(info);
    if (lit) break;
  }
  return state;
}
