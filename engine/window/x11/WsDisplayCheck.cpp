// Whether a recorded display state may be put on the server that runs now.
// A record outlives the game that wrote it, and may outlive the server too:
// applied by its old ids on a new server, or with a mode the server no
// longer has, it would switch outputs to something else or off for good.
#include <X11/Xatom.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "WsDisplayRecord.h"
#include "WsX11.h"

namespace ws {

namespace {

const char kIdentityAtom[] = "_QUARVEL_SERVER_IDENTITY";

std::string freshIdentity() {
  unsigned char bytes[16] = {0};
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  bool random = fd >= 0 && read(fd, bytes, sizeof bytes) == (ssize_t)sizeof bytes;
  if (fd >= 0) close(fd);
  if (!random) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    snprintf((char *)bytes, sizeof bytes, "%lx%x", (long)t.tv_nsec, (unsigned)getpid());
  }
  std::string s;
  char hex[3];
  for (unsigned char b : bytes) {
    snprintf(hex, sizeof hex, "%02x", b);
    s += hex;
  }
  return s;
}

bool allZero(const std::vector<unsigned short> &table) {
  return std::all_of(table.begin(), table.end(), [](unsigned short v) { return v == 0; });
}

}  // namespace

std::string serverIdentity(Display *d) {
  if (!d) return "";
  QuietErrors quiet(d);
  Atom atom = XInternAtom(d, kIdentityAtom, False);
  Window root = DefaultRootWindow(d);
  std::string identity;
  // Under a grab, so that two games asking at once agree on one.
  XGrabServer(d);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(d, root, atom, 0, 64, False, XA_STRING, &type, &format, &count, &after, &data) == Success &&
      type == XA_STRING && format == 8 && count > 0)
    identity.assign((const char *)data, count);
  if (data) XFree(data);
  if (identity.empty()) {
    identity = freshIdentity();
    XChangeProperty(d, root, atom, XA_STRING, 8, PropModeReplace, (const unsigned char *)identity.data(),
                    (int)identity.size());
  }
  XUngrabServer(d);
  return identity;
}

bool recordFitsServer(Display *d, const DisplayRecord &record) {
  if (record.server.empty() || record.server != serverIdentity(d) || !hasCrtcs(d)) return false;
  const DisplayState &s = record.state;
  QuietErrors quiet(d);
  Window root = DefaultRootWindow(d);
  int minWidth, minHeight, maxWidth, maxHeight;
  if (!XRRGetScreenSizeRange(d, root, &minWidth, &minHeight, &maxWidth, &maxHeight) || s.width < minWidth ||
      s.width > maxWidth || s.height < minHeight || s.height > maxHeight)
    return false;
  XRRScreenResources *res = XRRGetScreenResourcesCurrent(d, root);
  if (!res) return false;
  bool fits = true;
  for (const CrtcState &c : s.crtcs) {
    XRRCrtcInfo *info = std::find(res->crtcs, res->crtcs + res->ncrtc, c.crtc) != res->crtcs + res->ncrtc
                            ? XRRGetCrtcInfo(d, res, c.crtc)
                            : nullptr;
    fits = info != nullptr;
    if (fits && c.mode != None) {
      const XRRModeInfo *mode = nullptr;
      for (int m = 0; m < res->nmode; m++)
        if (res->modes[m].id == c.mode) mode = &res->modes[m];
      bool sideways = c.rotation & (RR_Rotate_90 | RR_Rotate_270);
      fits = mode && !c.outputs.empty() && c.x >= 0 && c.y >= 0 &&
             c.x + (long)(sideways ? mode->height : mode->width) <= s.width &&
             c.y + (long)(sideways ? mode->width : mode->height) <= s.height;
      for (RROutput o : c.outputs)
        fits = fits && std::find(info->possible, info->possible + info->npossible, o) != info->possible + info->npossible;
    } else if (fits) {
      fits = c.outputs.empty();
    }
    size_t size = c.gamma[0].size();
    if (fits && size > 0) {
      fits = c.gamma[1].size() == size && c.gamma[2].size() == size &&
             XRRGetCrtcGammaSize(d, c.crtc) == (int)size;
      for (int ch = 0; fits && ch < 3; ch++) fits = !allZero(c.gamma[ch]);
    }
    if (info) XRRFreeCrtcInfo(info);
    if (!fits) break;
  }
  XRRFreeScreenResources(res);
  return fits;
}

}  // namespace ws
