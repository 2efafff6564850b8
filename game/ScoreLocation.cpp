// Where the best-score file lives. The unpacked build keeps it in its own
// package folder, beside data/, as it always has. An installed copy belongs
// to root and is shared by every player, so it is never written into: there
// the file lives in the player's data folder instead.
//
// The install rules put the marker file "installed" into the package's
// resources folder, and only they do. Its presence, not the folder's owner or
// permissions, decides: a copy run by root, or installed into a prefix the
// player owns, still keeps the package folder as it was installed.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "Game.h"
#include "KMiscTools.h"

bool installedCopy() { return access(KMiscTools::makeFilePath("installed"), F_OK) == 0; }

// A base folder must be an absolute path; relative ones are ignored.
static bool usable(const char *dir) { return dir && dir[0] == '/'; }

std::string playerDataFolder() {
  const char *xdg = getenv("XDG_DATA_HOME");
  if (usable(xdg)) return std::string(xdg) + "/quarvel";
  std::string home;
  const char *env = getenv("HOME");
  if (usable(env)) {
    home = env;
  } else {
    // No HOME (a service, a bare `env -i`): the account's own home folder.
    struct passwd entry, *found = nullptr;
    char buf[4096];
    if (getpwuid_r(geteuid(), &entry, buf, sizeof buf, &found) == 0 && found && usable(found->pw_dir))
      home = found->pw_dir;
  }
  if (home.empty()) return "";
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return (home == "/" ? "" : home) + "/.local/share/quarvel";
}

std::string scoresFilePath(bool *inPlayerFolder) {
  bool installed = installedCopy();
  if (inPlayerFolder) *inPlayerFolder = installed;
  if (!installed) return KMiscTools::makeFilePath("scores.raw");
  std::string folder = playerDataFolder();
  return folder.empty() ? "" : folder + "/scores.raw";
}

// Makes every missing folder on the way to the file's folder, private to
// the player as base folders are meant to be.
bool makeScoresFolder(const std::string &file) {
  size_t end = file.rfind('/');
  if (end == std::string::npos || end == 0) return true;
  std::string folder = file.substr(0, end);
  struct stat st;
  if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  for (size_t at = 1; at <= folder.size(); at++) {
    if (at != folder.size() && folder[at] != '/') continue;
    std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (stat(folder.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return true;
  errno = ENOTDIR;  // a file stands where a folder must go
  return false;
}
