// The score digits on the panel and the best-score file "scores.raw":
// best score then run count, each 32-bit big-endian. Where the file lives is
// ScoreLocation.cpp's business.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Game.h"
#include "KMiscTools.h"

const Glyph nombres[10] = {
    {'0', 10, 23}, {'1', 28, 35},   {'2', 41, 52},   {'3', 55, 67},   {'4', 70, 81},
    {'5', 85, 96}, {'6', 99, 111}, {'7', 115, 125}, {'8', 128, 140}, {'9', 143, 155},
};
int32_t gScore = 0;
int32_t gHighscore = 0;
Prefs prefs = {0, 0};

int getCIndex(char c) {
  for (int i = 0; i < 10; i++)
    if (nombres[i].c == c) return i;
  return -1;
}

void displayValue(long value, long rightX, long y) {
  char text[32];
  snprintf(text, sizeof text, "%d", (int)value);
  // A character without a glyph (the minus of a damaged best score) is
  // neither drawn nor given room.
  long width = 0;
  for (const char *p = text; *p; p++) {
    int i = getCIndex(*p);
    if (i >= 0) width += nombres[i].x2 - nombres[i].x1;
  }
  long x = rightX - width;
  for (const char *p = text; *p; p++) {
    int i = getCIndex(*p);
    if (i < 0) continue;
    surf_sprites->blitAlphaRect(nombres[i].x1, 154, nombres[i].x2, 171, (short)x, (short)y, false, false);
    x += nombres[i].x2 - nombres[i].x1;
  }
}

static void putBigEndian(uint8_t *out, int32_t v) {
  uint32_t u = (uint32_t)v;
  out[0] = (uint8_t)(u >> 24);
  out[1] = (uint8_t)(u >> 16);
  out[2] = (uint8_t)(u >> 8);
  out[3] = (uint8_t)u;
}

static int32_t getBigEndian(const uint8_t *in) {
  return (int32_t)((uint32_t)in[0] << 24 | (uint32_t)in[1] << 16 | (uint32_t)in[2] << 8 | in[3]);
}

static void holdRunCount() {
  if (prefs.runCount < 0) prefs.runCount = 0;
  if (prefs.runCount > 10) prefs.runCount = 10;
}

// Opens the file for reading only when it is a regular file. Anything else
// in its place (a FIFO would block the start until someone writes to it, a
// device could be anything, a link is the player's) is passed over like a
// missing file.
static FILE *openRegularFile(const std::string &path) {
  if (path.empty()) return nullptr;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  FILE *f = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

void loadScores() {
  FILE *f = openRegularFile(scoresFilePath());
  if (!f) {
    prefs.highscore = 0;
    prefs.runCount = 0;
    return;
  }
  // Bytes the file does not have keep the value they had.
  uint8_t bytes[8];
  putBigEndian(bytes, prefs.highscore);
  putBigEndian(bytes + 4, prefs.runCount);
  size_t got = fread(bytes, 1, sizeof bytes, f);
  (void)got;
  prefs.highscore = getBigEndian(bytes);
  prefs.runCount = getBigEndian(bytes + 4);
  holdRunCount();
  gHighscore = prefs.highscore;
  fclose(f);
}

// The one line a player gets when the best score is lost.
static void sayNotSaved(const std::string &path, const char *why) {
  if (path.empty())
    fprintf(stderr, "Quarvel: the best score cannot be saved: %s.\n", why);
  else
    fprintf(stderr, "Quarvel: the best score cannot be saved in %s: %s.\n", path.c_str(), why);
}

// A new file beside `path` under a name nobody can foresee, made with
// O_EXCL so that a link planted there is never followed. Its permissions
// are those of any file the player makes: the umask applies as the file is
// made, without touching the process's own.
static int createUnique(const std::string &path, std::string *name) {
  for (unsigned attempt = 0; attempt < 100; attempt++) {
    char suffix[40];
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    snprintf(suffix, sizeof suffix, ".%ld.%lx", (long)getpid(), (unsigned long)t.tv_nsec ^ (attempt * 2654435761u));
    *name = path + suffix;
    int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The folder holds the rename only once it is on the disk too.
static bool syncFolderOf(const std::string &path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// Writes the 8 bytes into a new file beside `path`, puts them on the disk,
// and renames the file over the old one: a full disk or a crash at any
// moment leaves either the old best score or the new one. On failure errno
// says why.
static bool replaceFile(const std::string &path, const uint8_t *bytes, size_t size) {
  std::string temp;
  int fd = createUnique(path, &temp);
  if (fd < 0) return false;
  bool ok = write(fd, bytes, size) == (ssize_t)size;
  int why = ok ? 0 : (errno ? errno : ENOSPC);  // a short write sets no errno
  if (ok && fsync(fd) != 0) ok = false, why = errno;
  if (close(fd) != 0 && ok) ok = false, why = errno;
  if (ok && rename(temp.c_str(), path.c_str()) != 0) ok = false, why = errno;
  if (ok) {
    // The new score is in place either way; a folder that cannot be
    // synced (some file systems refuse) costs nothing more.
    syncFolderOf(path);
    return true;
  }
  unlink(temp.c_str());
  errno = why;
  return false;
}

void saveScores() {
  prefs.runCount++;
  bool inPlayerFolder;
  std::string path = scoresFilePath(&inPlayerFolder);
  if (path.empty()) {
    sayNotSaved(path, "there is no home folder to keep it in");
    return;
  }
  // The player's data folder is made when the file is first saved.
  if (inPlayerFolder && !makeScoresFolder(path)) {
    sayNotSaved(path, strerror(errno));
    return;
  }
  // Something other than a file in its place, a link too, is the player's,
  // not ours to replace.
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    sayNotSaved(path, "something other than a file is in its place");
    return;
  }
  prefs.highscore = gHighscore;
  holdRunCount();
  uint8_t bytes[8];
  putBigEndian(bytes, prefs.highscore);
  putBigEndian(bytes + 4, prefs.runCount);
  errno = 0;
  if (!replaceFile(path, bytes, sizeof bytes)) sayNotSaved(path, strerror(errno));
}
