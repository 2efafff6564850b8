// Taking and putting back the display's state over any X connection.
#include "WsDisplayState.h"

#include <cstring>

#include "WsX11.h"

namespace ws {

namespace {

// The screen's size now: Xlib's DisplayWidth and DisplayHeight keep what
// the server said when the connection was opened.
void screenSize(Display *d, int *width, int *height) {
  Window root;
  int x, y;
  unsigned int w = 0, h = 0, border, depth;
  XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &w, &h, &border, &depth);
  *width = (int)w;
  *height = (int)h;
}

bool sameConfig(const XRRCrtcInfo *now, const CrtcState &want) {
  if (now->mode != want.mode || now->x != want.x || now->y != want.y || now->rotation != want.rotation) return false;
  if ((size_t)now->noutput != want.outputs.size()) return false;
  for (int i = 0; i < now->noutput; i++)
    if (now->outputs[i] != want.outputs[i]) return false;
  return true;
}

}  // namespace

bool hasCrtcs(Display *d) {
  int event, error, major = 0, minor = 0;
  if (!d || !XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor)) return false;
  return major > 1 || (major == 1 && minor >= 2);
}

bool captureDisplayState(Display *d, DisplayState *state) {
  if (!hasCrtcs(d)) return false;
  QuietErrors quiet(d);
  Window root = DefaultRootWindow(d);
  XRRScreenResources *res = XRRGetScreenResourcesCurrent(d, root);
  if (!res) return false;
  DisplayState s;
  int screen = DefaultScreen(d);
  screenSize(d, &s.width, &s.height);
  // The physical size at the resolution the screen had when this connection
  // was opened.
  s.widthMM = (int)((long)s.width * DisplayWidthMM(d, screen) / (DisplayWidth(d, screen) > 0 ? DisplayWidth(d, screen) : 1));
  s.heightMM =
      (int)((long)s.height * DisplayHeightMM(d, screen) / (DisplayHeight(d, screen) > 0 ? DisplayHeight(d, screen) : 1));
  for (int c = 0; c < res->ncrtc; c++) {
    XRRCrtcInfo *info = XRRGetCrtcInfo(d, res, res->crtcs[c]);
    if (!info) continue;
    CrtcState cs;
    cs.crtc = res->crtcs[c];
    cs.mode = info->mode;
    cs.x = info->x;
    cs.y = info->y;
    cs.rotation = info->rotation;
    cs.outputs.assign(info->outputs, info->outputs + info->noutput);
    XRRFreeCrtcInfo(info);
    if (XRRGetCrtcGammaSize(d, cs.crtc) >= 2) {
      if (XRRCrtcGamma *g = XRRGetCrtcGamma(d, cs.crtc)) {
        cs.gamma[0].assign(g->red, g->red + g->size);
        cs.gamma[1].assign(g->green, g->green + g->size);
        cs.gamma[2].assign(g->blue, g->blue + g->size);
        XRRFreeGamma(g);
      }
    }
    s.crtcs.push_back(cs);
  }
  XRRFreeScreenResources(res);
  *state = s;
  return true;
}

bool applyDisplayState(Display *d, const DisplayState &s) {
  if (!hasCrtcs(d)) return false;
  QuietErrors quiet(d);
  Window root = DefaultRootWindow(d);
  XGrabServer(d);
  XRRScreenResources *res = XRRGetScreenResourcesCurrent(d, root);
  if (!res) {
    XUngrabServer(d);
    return false;
  }
  std::vector<const CrtcState *> changed;
  for (const CrtcState &want : s.crtcs) {
    XRRCrtcInfo *now = XRRGetCrtcInfo(d, res, want.crtc);
    if (!now) continue;
    if (!sameConfig(now, want)) {
      changed.push_back(&want);
      // A CRTC that would not fit on the screen as it is to be goes off
      // first; the server refuses a screen smaller than what it shows.
      if (now->mode != None && ((int)(now->x + now->width) > s.width || (int)(now->y + now->height) > s.height))
        XRRSetCrtcConfig(d, res, want.crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    }
    XRRFreeCrtcInfo(now);
  }
  int width, height;
  screenSize(d, &width, &height);
  if (width != s.width || height != s.height)
    XRRSetScreenSize(d, root, s.width, s.height, s.widthMM, s.heightMM);
  for (const CrtcState *want : changed)
    XRRSetCrtcConfig(d, res, want->crtc, CurrentTime, want->x, want->y, want->mode, want->rotation,
                     const_cast<RROutput *>(want->outputs.data()), (int)want->outputs.size());
  XRRFreeScreenResources(res);
  XUngrabServer(d);
  // The tables last: a mode set may reset them on some drivers.
  for (const CrtcState &want : s.crtcs) {
    int size = (int)want.gamma[0].size();
    if (size < 2 || XRRGetCrtcGammaSize(d, want.crtc) != size) continue;
    XRRCrtcGamma *g = XRRAllocGamma(size);
    if (!g) continue;
    memcpy(g->red, want.gamma[0].data(), size * sizeof(unsigned short));
    memcpy(g->green, want.gamma[1].data(), size * sizeof(unsigned short));
    memcpy(g->blue, want.gamma[2].data(), size * sizeof(unsigned short));
    XRRSetCrtcGamma(d, want.crtc, g);
    XRRFreeGamma(g);
  }
  return true;  // QuietErrors syncs: the server holds all of it on return
}

bool displayStateHolds(Display *d, const DisplayState &want) {
  DisplayState now;
  if (!captureDisplayState(d, &now)) return false;
  if (now.width != want.width || now.height != want.height) return false;
  for (const CrtcState &w : want.crtcs)
    for (const CrtcState &n : now.crtcs) {
      if (n.crtc != w.crtc) continue;
      if (n.mode != w.mode || n.x != w.x || n.y != w.y || n.rotation != w.rotation || n.outputs != w.outputs)
        return false;
      for (int ch = 0; ch < 3; ch++)
        if (n.gamma[ch].size() == w.gamma[ch].size() && n.gamma[ch] != w.gamma[ch]) return false;
    }
  return true;
}

}  // namespace ws
