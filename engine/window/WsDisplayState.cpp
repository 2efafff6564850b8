// Taking and putting back the display's state over any X connection, and
// the record of it kept in the user's runtime folder.
#include "WsDisplayState.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ws {

namespace {

// Ignores every error and records nothing; Xlib does not use the handler's return value.
int quietError(Display *, XErrorEvent *) { return 0; }

// A CRTC or mode that went away must not end the program through Xlib's
// default error handler.
struct Quiet {
  Display *display;
  // The handler that was in place before; it is put back on destruction, so nested Quiet objects
  // restore each level in turn.
  int (*previous)(Display *, XErrorEvent *);
  explicit Quiet(Display *d) : display(d) { previous = XSetErrorHandler(quietError); }
  ~Quiet() {
    // XSync first, so errors from requests still in flight arrive while quietError is installed
    // rather than reaching the previous handler.
    XSync(display, False);
    XSetErrorHandler(previous);
  }
};

// The screen's size now: Xlib's DisplayWidth and DisplayHeight keep what
// the server said when the connection was opened.
void screenSize(Display *d, int *width, int *height) {
  Window root;
  int x, y;
  // w and h start at 0, so a failed reply leaves a zero size rather than uninitialised values.
  unsigned int w = 0, h = 0, border, depth;
  XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &w, &h, &border, &depth);
  *width = (int)w;
  *height = (int)h;
}

// True only when mode, position, rotation and the ordered list of outputs all match; the same
// outputs in another order count as different, and gamma is not compared.
bool sameConfig(const XRRCrtcInfo *now, const CrtcState &want) {
  if (now->mode != want.mode || now->x != want.x || now->y != want.y || now->rotation != want.rotation) return false;
  if ((size_t)now->noutput != want.outputs.size()) return false;
  for (int i = 0; i < now->noutput; i++)
    if (now->outputs[i] != want.outputs[i]) return false;
  return true;
}

}  // namespace

// RandR 1.2 is the first version with per-CRTC configuration and gamma; for example 1.1 gives
// false, and 1.2 or 2.0 give true. A null display or a missing extension also gives false.
bool hasCrtcs(Display *d) {
  int event, error, major = 0, minor = 0;
  if (!d || !XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor)) return false;
  return major > 1 || (major == 1 && minor >= 2);
}

// Fills a local copy and assigns it to *state only on success, so a failed capture leaves the
// caller's state untouched; disabled CRTCs are recorded too, with mode None and no outputs.
bool captureDisplayState(Display *d, DisplayState *state) {
  if (!hasCrtcs(d)) return false;
  Quiet quiet(d);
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
    // A CRTC whose info cannot be read is skipped, so s.crtcs may hold fewer entries than
    // res->ncrtc.
    if (!info) continue;
    CrtcState cs;
    cs.crtc = res->crtcs[c];
    cs.mode = info->mode;
    cs.x = info->x;
    cs.y = info->y;
    cs.rotation = info->rotation;
    cs.outputs.assign(info->outputs, info->outputs + info->noutput);
    XRRFreeCrtcInfo(info);
    // All three channels get the same length, so gamma[0].size() stands for every channel in
    // applyDisplayState and in the record; a table shorter than two entries, or one that cannot be
    // read, stays empty.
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

// Under a server grab, CRTCs that would overhang the target size are switched off, then the screen
// is resized, then each changed CRTC is set. Unchanged CRTCs are not touched, and CRTCs the server
// no longer lists are skipped. Errors are hidden by Quiet, so true means the requests were sent;
// displayStateHolds checks the outcome.
bool applyDisplayState(Display *d, const DisplayState &s) {
  if (!hasCrtcs(d)) return false;
  Quiet quiet(d);
  Window root = DefaultRootWindow(d);
  XGrabServer(d);
  XRRScreenResources *res = XRRGetScreenResourcesCurrent(d, root);
  if (!res) {
    XUngrabServer(d);
    return false;
  }
  // Pointers into s.crtcs, which stays valid because s is const and outlives the call.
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
  // Skipped when the size already matches.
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
    // A table is put back only when the CRTC's current table has the recorded length; a CRTC with
    // no recorded table (size 0) keeps its current one.
    if (size < 2 || XRRGetCrtcGammaSize(d, want.crtc) != size) continue;
    XRRCrtcGamma *g = XRRAllocGamma(size);
    if (!g) continue;
    memcpy(g->red, want.gamma[0].data(), size * sizeof(unsigned short));
    memcpy(g->green, want.gamma[1].data(), size * sizeof(unsigned short));
    memcpy(g->blue, want.gamma[2].data(), size * sizeof(unsigned short));
    XRRSetCrtcGamma(d, want.crtc, g);
    XRRFreeGamma(g);
  }
  return true;  // Quiet syncs: the server holds all of it on return
}

// Compares with a fresh capture: the screen size must match, and every CRTC in want that the
// server still lists must match in mode, position, rotation and outputs. CRTCs the server lacks,
// or that want lacks, do not affect the result, and neither does physical size. A gamma channel
// counts only when both sides have the same length.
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

// Returns an empty string when XDG_RUNTIME_DIR is unset or not absolute, or there is no display
// name; the writer and reader then fail at once. Each non-alphanumeric character becomes '_', so
// ":0.0" gives the suffix "_0_0".
std::string displayRecordPath(const char *displayName) {
  const char *dir = getenv("XDG_RUNTIME_DIR");
  if (!dir || dir[0] != '/' || !displayName) return "";
  std::string name = "quarvel-display-";
  for (const char *c = displayName; *c; c++) name += isalnum((unsigned char)*c) ? *c : '_';
  return std::string(dir) + "/" + name;
}

// A header with version, the two owner pids, the screen size and a CRTC count; then, for each
// CRTC, a line with id, mode, x, y, rotation, output count and outputs, a gamma length line, and
// one line of values per channel.
bool writeDisplayRecord(const std::string &path, const DisplayState &s, pid_t game, pid_t guard) {
  if (path.empty()) return false;
  // Written whole beside the record, then renamed over it: a reader never
  // sees half a record.
  std::string temporary = path + ".new";
  // O_NOFOLLOW makes the open fail if the temporary name is a symbolic link, and 0600 gives only
  // the owner access.
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  FILE *f = fdopen(fd, "w");
  if (!f) {
    close(fd);
    return false;
  }
  fprintf(f, "quarvel-display 1\nowner %ld %ld\nscreen %d %d %d %d\ncrtcs %zu\n", (long)game, (long)guard, s.width,
          s.height, s.widthMM, s.heightMM, s.crtcs.size());
  for (const CrtcState &c : s.crtcs) {
    fprintf(f, "crtc %lu %lu %d %d %u %zu", (unsigned long)c.crtc, (unsigned long)c.mode, c.x, c.y,
            (unsigned)c.rotation, c.outputs.size());
    for (RROutput o : c.outputs) fprintf(f, " %lu", (unsigned long)o);
    fprintf(f, "\ngamma %zu\n", c.gamma[0].size());
    for (int ch = 0; ch < 3; ch++) {
      for (unsigned short v : c.gamma[ch]) fprintf(f, "%u ", (unsigned)v);
      fputc('\n', f);
    }
  }
  // fsync before rename puts the data on disk before the name points at it; fclose's result counts
  // too, since buffered writes can fail there.
  bool ok = fflush(f) == 0 && fsync(fd) == 0;
  ok = fclose(f) == 0 && ok;
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) return true;
  // On any failure the temporary file goes, and any earlier record stays as it was.
  unlink(temporary.c_str());
  return false;
}

// The outputs are written only when the whole record parses. It accepts at most 64 CRTCs, 64
// outputs each, and 65536 gamma entries per channel with values up to 65535, and width and height
// must be positive.
bool readDisplayRecord(const std::string &path, DisplayState *state, pid_t *game, pid_t *guard) {
  if (path.empty()) return false;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  FILE *f = fdopen(fd, "r");
  if (!f) {
    close(fd);
    return false;
  }
  DisplayState s;
  long gamePid = 0, guardPid = 0;
  size_t count = 0;
  // Each space in the format matches any run of whitespace, newlines included, and the literal
  // words must appear exactly, so another version number stops the match short of 7 fields.
  bool ok = fscanf(f, "quarvel-display 1 owner %ld %ld screen %d %d %d %d crtcs %zu", &gamePid, &guardPid, &s.width,
                   &s.height, &s.widthMM, &s.heightMM, &count) == 7 &&
            count <= 64 && s.width > 0 && s.height > 0;
  for (size_t i = 0; ok && i < count; i++) {
    CrtcState c;
    unsigned long crtc, mode;
    unsigned rotation;
    size_t outputs, size;
    ok = fscanf(f, " crtc %lu %lu %d %d %u %zu", &crtc, &mode, &c.x, &c.y, &rotation, &outputs) == 6 && outputs <= 64;
    for (size_t o = 0; ok && o < outputs; o++) {
      unsigned long output;
      ok = fscanf(f, "%lu", &output) == 1;
      c.outputs.push_back((RROutput)output);
    }
    ok = ok && fscanf(f, " gamma %zu", &size) == 1 && size <= 65536;
    for (int ch = 0; ok && ch < 3; ch++)
      for (size_t j = 0; ok && j < size; j++) {
        unsigned v;
        ok = fscanf(f, "%u", &v) == 1 && v <= 65535;
        c.gamma[ch].push_back((unsigned short)v);
      }
    c.crtc = (RRCrtc)crtc;
    c.mode = (RRMode)mode;
    c.rotation = (Rotation)rotation;
    s.crtcs.push_back(c);
  }
  fclose(f);
  if (!ok) return false;
  *state = s;
  *game = (pid_t)gamePid;
  *guard = (pid_t)guardPid;
  return true;
}

bool processAlive(pid_t pid) {
  if (pid <= 0) return false;
  // EPERM means the process exists but belongs to someone else, so it still counts as alive; zero
  // or negative pids are refused before kill, which would treat them as groups.
  if (kill(pid, 0) != 0 && errno != EPERM) return false;
  // A process that died but is not reaped yet holds nothing any more.
  char path[64], stat[256] = "";
  snprintf(path, sizeof path, "/proc/%ld/stat", (long)pid);
  FILE *f = fopen(path, "r");
  // When /proc cannot be read, the kill result alone decides.
  if (!f) return true;
  size_t n = fread(stat, 1, sizeof stat - 1, f);
  fclose(f);
  stat[n] = 0;
  // The name field in parentheses may itself contain ')' or spaces, so the state letter is taken
  // after the last ')'; for example "12 (a) b) Z" gives state Z, zombie.
  const char *close = strrchr(stat, ')');
  return !(close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X'));
}

}  // namespace ws
