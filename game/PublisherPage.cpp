// Whether the publisher's web page opens at exit. From the ninth exit on it
// does, as the game always has; a player who does not want it says so once
// with --no-web-page, and the game remembers that in the player's data
// folder (the file "no-web-page"), for every copy and every later exit.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Game.h"

static std::string optOutPath() {
  std::string folder = playerDataFolder();
  return folder.empty() ? "" : folder + "/no-web-page";
}

bool publisherPageDue() {
  std::string optOut = optOutPath();
  return prefs.runCount > 8 && (optOut.empty() || access(optOut.c_str(), F_OK) != 0);
}

bool setPublisherPageWanted(bool wanted) {
  std::string path = optOutPath();
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  if (wanted) return unlink(path.c_str()) == 0 || errno == ENOENT;
  if (!makeScoresFolder(path)) return false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  close(fd);
  return true;
}
