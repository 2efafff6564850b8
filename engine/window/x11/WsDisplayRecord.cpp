// The record of the display's state kept in the user's runtime folder while
// the game has it changed, so that a start after both the game and its
// guardian died can put it back.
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

std::string displayRecordPath(const char *displayName) {
  const char *dir = getenv("XDG_RUNTIME_DIR");
  if (!dir || dir[0] != '/' || !displayName) return "";
  std::string name = "quarvel-display-";
  for (const char *c = displayName; *c; c++) name += isalnum((unsigned char)*c) ? *c : '_';
  return std::string(dir) + "/" + name;
}

bool writeDisplayRecord(const std::string &path, const DisplayState &s, pid_t game, pid_t guard) {
  if (path.empty()) return false;
  // Written whole beside the record, then renamed over it: a reader never
  // sees half a record.
  std::string temporary = path + ".new";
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
  bool ok = fflush(f) == 0 && fsync(fd) == 0;
  ok = fclose(f) == 0 && ok;
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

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
  if (kill(pid, 0) != 0 && errno != EPERM) return false;
  // A process that died but is not reaped yet holds nothing any more.
  char path[64], stat[256] = "";
  snprintf(path, sizeof path, "/proc/%ld/stat", (long)pid);
  FILE *f = fopen(path, "r");
  if (!f) return true;
  size_t n = fread(stat, 1, sizeof stat - 1, f);
  fclose(f);
  stat[n] = 0;
  const char *close = strrchr(stat, ')');
  return !(close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X'));
}

}  // namespace ws
