// The record of the display's state kept in the user's runtime folder while
// the game has it changed, so that a start after both the game and its
// guardian died can put it back; the same text goes over the pipe to the
// guardian.
#include "WsDisplayRecord.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ws {

namespace {

// Only we may have written it, and nobody else may read it.
bool oursAlone(const struct stat &st) { return st.st_uid == geteuid() && (st.st_mode & 077) == 0; }

// ":0.0", ":0" and "unix:0" are one display: the host (none for the local
// socket) and the display number, without the screen.
std::string displayKey(const char *name) {
  // Keys a display by host and number: with no colon the whole name is the key; otherwise "unix"
  // counts as no host, and the number is the run of digits after the last colon, so the screen
  // after a '.' is dropped.
  std::string s = name;
  size_t colon = s.rfind(':');
  if (colon == std::string::npos) return s;
  std::string host = s.substr(0, colon);
  if (host == "unix") host = "";
  size_t digits = colon + 1;
  while (digits < s.size() && isdigit((unsigned char)s[digits])) digits++;
  // "unix:0.1" gives ":0" (host emptied, digits stop at the '.'), and "host:12.0" gives "host:12".
  return host + ":" + s.substr(colon + 1, digits - colon - 1);
}

}  // namespace

std::string displayRecordPath(const char *displayName) {
  const char *dir = getenv("XDG_RUNTIME_DIR");
  struct stat st;
  // An empty path means no record: every reader and writer here refuses it.
  if (!dir || dir[0] != '/' || !displayName || stat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || !oursAlone(st))
    return "";
  std::string name = "quarvel-display-";
  // Each character other than a letter or digit becomes '_', so ":0" lies at "quarvel-display-_0".
  for (char c : displayKey(displayName)) name += isalnum((unsigned char)c) ? c : '_';
  return std::string(dir) + "/" + name;
}

bool printDisplayRecord(FILE *f, const DisplayRecord &r) {
  const DisplayState &s = r.state;
  // An empty server is written as "-" so the scan's %s still finds a word there.
  fprintf(f, "quarvel-display 2\nserver %s\nowner %ld %llu %ld %llu\nscreen %d %d %d %d\ncrtcs %zu\n",
          r.server.empty() ? "-" : r.server.c_str(), (long)r.game.pid, r.game.start, (long)r.guard.pid, r.guard.start,
          s.width, s.height, s.widthMM, s.heightMM, s.crtcs.size());
  for (const CrtcState &c : s.crtcs) {
    fprintf(f, "crtc %lu %lu %d %d %u %zu", (unsigned long)c.crtc, (unsigned long)c.mode, c.x, c.y,
            (unsigned)c.rotation, c.outputs.size());
    for (RROutput o : c.outputs) fprintf(f, " %lu", (unsigned long)o);
    // One size serves all three channels, each on a line of its own; a CRTC without tables writes
    // 0 and three empty lines.
    fprintf(f, "\ngamma %zu\n", c.gamma[0].size());
    for (int ch = 0; ch < 3; ch++) {
      for (unsigned short v : c.gamma[ch]) fprintf(f, "%u ", (unsigned)v);
      fputc('\n', f);
    }
  }
  // A failed write anywhere above leaves the stream's error flag set, so one check covers them
  // all.
  return !ferror(f);
}

bool scanDisplayRecord(FILE *f, DisplayRecord *record) {
  DisplayRecord r;
  DisplayState &s = r.state;
  char server[65] = "";
  long gamePid = 0, guardPid = 0;
  size_t count = 0;
  // Spaces in the format match any whitespace, newlines too, so the layout printDisplayRecord
  // writes is read back; the server word is cut at 64 characters to fit its buffer.
  bool ok = fscanf(f, "quarvel-display 2 server %64s owner %ld %llu %ld %llu screen %d %d %d %d crtcs %zu", server,
                   &gamePid, &r.game.start, &guardPid, &r.guard.start, &s.width, &s.height, &s.widthMM, &s.heightMM,
                   &count) == 10 &&
            count <= 64 && s.width > 0 && s.height > 0;
  for (size_t i = 0; ok && i < count; i++) {
    CrtcState c;
    unsigned long crtc, mode;
    unsigned rotation;
    size_t outputs, size;
    // The limits on outputs, table size and entry values keep a damaged record from asking for
    // huge vectors.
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
  // On any failure `record` is left as it was.
  if (!ok) return false;
  r.server = strcmp(server, "-") == 0 ? "" : server;
  r.game.pid = (pid_t)gamePid;
  r.guard.pid = (pid_t)guardPid;
  *record = r;
  return true;
}

bool writeDisplayRecord(const std::string &path, const DisplayRecord &record) {
  if (path.empty()) return false;
  std::string temporary = path + ".XXXXXX";
  int fd = mkostemp(&temporary[0], O_CLOEXEC);  // 0600, a name nobody else uses
  if (fd < 0) return false;
  FILE *f = fdopen(fd, "w");
  if (!f) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  // Synced before the rename, so the name never points at a file with part of its text; fclose
  // runs even after a failure.
  bool ok = printDisplayRecord(f, record) && fflush(f) == 0 && fsync(fd) == 0;
  ok = fclose(f) == 0 && ok;
  // On failure the temporary file goes and any record already at `path` stays untouched.
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

bool readDisplayRecord(const std::string &path, DisplayRecord *record) {
  if (path.empty()) return false;
  // O_NOFOLLOW refuses a link at the record's name, and the checks below use fstat on this very
  // descriptor, so the file tested is the file read.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  FILE *f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && oursAlone(st) ? fdopen(fd, "r") : nullptr;
  if (!f) {
    close(fd);
    return false;
  }
  bool ok = scanDisplayRecord(f, record);
  fclose(f);
  return ok;
}

bool anotherGameHolds(const std::string &path, const ProcessId &game, DisplayRecord *record) {
  DisplayRecord r;
  // An unreadable record, our own game's record, or one whose game no longer runs gives false: the
  // caller may then write its own.
  if (!readDisplayRecord(path, &r) || r.game == game || !processAlive(r.game)) return false;
  if (record) *record = r;
  return true;
}

}  // namespace ws
