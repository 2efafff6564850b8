// The best-score file reader, reading the game's real file in a package
// folder beside this program.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Game.h"
#include "KMiscTools.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KMiscTools::initMiscTools();
  KMiscTools::setFileSource(true);
  std::string resources = std::string(KMiscTools::makeFilePath("")) ;
  std::string contents = resources.substr(0, resources.rfind("/Resources"));
  mkdir(contents.c_str(), 0755);
  mkdir(resources.c_str(), 0755);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string path = KMiscTools::makeFilePath("scores.raw");
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
  prefs.highscore = 0;
  prefs.runCount = 0;
  loadScores();
  // Whatever the file holds, the run count stays in the range the game uses.
  if (prefs.runCount < 0 || prefs.runCount > 10) abort();
  if (gHighscore != prefs.highscore) abort();
  return 0;
}
