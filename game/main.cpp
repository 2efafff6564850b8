// Quarvel: the command line, start-up, the frame loop and shut-down.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Game.h"
#include "KMiscTools.h"

namespace {

const char kUsage[] =
    "Usage: quarvel [--windowed]\n"
    "       quarvel --help | --version | --no-web-page | --web-page\n"
    "A brick-breaking arcade game. Without an option it takes the whole screen\n"
    "at 640x480.\n"
    "\n"
    "  --windowed   play in a 640x480 window and leave the screen's mode alone\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "  --no-web-page  never open the publisher's web page at exit from now on\n"
    "  --web-page     open it again from the ninth exit on (as at first)\n"
    "\n"
    "Move the mouse to move the bat; the mouse button or the space bar starts a\n"
    "game; Escape on the title screen quits, as do Super+Q and the window's\n"
    "close button. See quarvel(6) for where the best score is kept.\n";

enum class Start { Play, Exit, Refused, Failed };

// Reads the options in order: the first --help or --version answers and
// ends the run, anything unknown refuses the whole command line, as a typo
// must never start a full-screen game the player did not ask for.
Start readCommandLine(int argc, char **argv, bool *windowed) {
  for (int i = 1; i < argc; i++) {
    const char *arg = argv[i];
    if (strcmp(arg, "--windowed") == 0) {
      *windowed = true;
    } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
      fputs(kUsage, stdout);
      return Start::Exit;
    } else if (strcmp(arg, "--no-web-page") == 0 || strcmp(arg, "--web-page") == 0) {
      bool wanted = arg[2] == 'w';
      if (!setPublisherPageWanted(wanted)) {
        fprintf(stderr, "quarvel: the choice cannot be kept in %s: %s\n",
                playerDataFolder().empty() ? "the player's data folder" : playerDataFolder().c_str(), strerror(errno));
        return Start::Failed;
      }
      puts(wanted ? "quarvel: the web page opens at exit again from the ninth exit on."
                  : "quarvel: the web page will no longer open at exit.");
      return Start::Exit;
    } else if (strcmp(arg, "--version") == 0) {
      printf("quarvel %s\n", QUARVEL_VERSION);
      return Start::Exit;
    } else {
      fprintf(stderr, "quarvel: %s '%s' (try quarvel --help)\n",
              arg[0] == '-' ? "unknown option" : "unexpected argument", arg);
      return Start::Refused;
    }
  }
  return Start::Play;
}

}  // namespace

int main(int argc, char **argv) {
  bool windowed = false;
  switch (readCommandLine(argc, argv, &windowed)) {
    case Start::Play: break;
    case Start::Exit: return 0;
    case Start::Refused: return 2;
    case Start::Failed: return 1;
  }

  if (!openGame(KMiscTools::getMilliseconds, windowed)) {
    releaseGame();
    return 1;
  }

  do {
    gameFrame();
  } while (!gameWindow->isQuit());

  // The best score is saved before anything is released.
  saveScores();
  releaseGame();
  if (publisherPageDue()) KMiscTools::launchURL(kPublisherPage, true);
  return 0;
}
