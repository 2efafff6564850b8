// The display's transfer tables on X11: the gamma tables of every CRTC of
// the screen, through the X Resize-and-Rotate extension (what desktop
// night-light tools use). Each CRTC keeps its own table and size; the
// engine sees the main one as 256 levels.
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../WsInternal.h"
#include "WsX11.h"

namespace ws {

namespace {

struct CrtcTables {
  RRCrtc crtc;
  int size;
  std::vector<unsigned short> level[3];
};
// Every CRTC's tables as the last read found them, and what that read
// answered: writes are taken relative to it.
std::vector<CrtcTables> gSaved;
float gAnswered[3][256];

Display *randrDisplay() {
  Display *d = x11Display();
  if (!d) return nullptr;
  int event, error, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor)) return nullptr;
  if (major < 1 || (major == 1 && minor < 2)) return nullptr;  // CRTC gamma came with 1.2
  return d;
}

// Index into a table of `size` entries for level i of 256.
int entryFor(int i, int size) { return (int)std::lround(i * (size - 1) / 255.0); }
// Level of 256 for entry j of a table of `size` entries.
int levelFor(int j, int size) { return (int)std::lround(j * 255.0 / (size - 1)); }

unsigned short toEntry(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 65535;
  return (unsigned short)(v * 65535.0f + 0.5f);
}

}  // namespace

bool crtcGammaRead(float red[256], float green[256], float blue[256]) {
  Display *d = randrDisplay();
  if (!d) return false;
  QuietErrors quiet(d);
  XRRScreenResources *res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
  if (!res) return false;
  std::vector<CrtcTables> found;
  int main = -1;
  for (int c = 0; c < res->ncrtc; c++) {
    int size = XRRGetCrtcGammaSize(d, res->crtcs[c]);
    if (size < 2) continue;
    XRRCrtcGamma *g = XRRGetCrtcGamma(d, res->crtcs[c]);
    if (!g) continue;
    CrtcTables t{res->crtcs[c], g->size, {}};
    t.level[0].assign(g->red, g->red + g->size);
    t.level[1].assign(g->green, g->green + g->size);
    t.level[2].assign(g->blue, g->blue + g->size);
    XRRFreeGamma(g);
    // The main table is that of the first CRTC that shows something.
    if (main < 0) {
      XRRCrtcInfo *info = XRRGetCrtcInfo(d, res, res->crtcs[c]);
      if (info && info->mode != None) main = (int)found.size();
      if (info) XRRFreeCrtcInfo(info);
    }
    found.push_back(t);
  }
  XRRFreeScreenResources(res);
  if (found.empty()) return false;
  gSaved = found;
  const CrtcTables &m = gSaved[main < 0 ? 0 : main];
  float *out[3] = {red, green, blue};
  for (int ch = 0; ch < 3; ch++)
    for (int i = 0; i < 256; i++) {
      out[ch][i] = m.level[ch][entryFor(i, m.size)] / 65535.0f;
      gAnswered[ch][i] = out[ch][i];
    }
  return true;
}

bool crtcGammaWrite(const float red[256], const float green[256], const float blue[256]) {
  if (gSaved.empty()) {
    float r[256], g[256], b[256];
    if (!crtcGammaRead(r, g, b)) return false;
  }
  Display *d = randrDisplay();
  if (!d) return false;
  const float *in[3] = {red, green, blue};
  // Tables equal to those read put every CRTC's own tables back exactly.
  bool restore = true;
  for (int ch = 0; ch < 3; ch++) restore = restore && memcmp(in[ch], gAnswered[ch], sizeof gAnswered[ch]) == 0;
  if (!restore) guardDisplay();
  QuietErrors quiet(d);
  for (const CrtcTables &t : gSaved) {
    XRRCrtcGamma *g = XRRAllocGamma(t.size);
    if (!g) continue;
    unsigned short *out[3] = {g->red, g->green, g->blue};
    for (int ch = 0; ch < 3; ch++)
      for (int j = 0; j < t.size; j++) {
        if (restore) {
          out[ch][j] = t.level[ch][j];
          continue;
        }
        // Each CRTC's own table, scaled as the main one was; where the main
        // table is black there is nothing to scale, so the level is taken.
        int i = levelFor(j, t.size);
        float ref = gAnswered[ch][i];
        out[ch][j] = toEntry(ref > 0.0f ? t.level[ch][j] / 65535.0f * (in[ch][i] / ref) : in[ch][i]);
      }
    XRRSetCrtcGamma(d, t.crtc, g);
    XRRFreeGamma(g);
  }
  return true;  // QuietErrors syncs: the server holds the tables on return
}

}  // namespace ws
