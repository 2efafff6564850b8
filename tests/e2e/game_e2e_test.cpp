// The packaged game played as a player plays it: started from its own copy
// of the package folder, driven with xdotool, watched through screenshots,
// and judged by its exit status and the best-score file it leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "e2e/GameProcess.h"
#include "e2e/GameSprites.h"
#include "e2e/PackageCopy.h"
#include "support/Files.h"
#include "support/ScreenShot.h"

namespace {

// The test screen has no 640 by 480 mode: the picture stands centred on it.
const int kLeft = (1024 - 640) / 2, kTop = (768 - 480) / 2;

const PictureOnScreen kAt{kLeft, kTop, 1};

double match(const ScreenShot &s, int sx, int sy, int w, int h, int x, int y, double floor = 0) {
  return spriteMatch(s, kAt, sx, sy, w, h, x, y, floor);
}

double logoShown(const ScreenShot &s) { return match(s, 0, 174, 289, 88, 130, 150); }

// Where the ball stands in the picture (its best match), or x -1 when it is
// not seen.
std::pair<int, int> findBall(const ScreenShot &s) {
  std::pair<int, int> best{-1, -1};
  double bestMatch = 0.9;
  for (int colour : {0, 57})
    for (int y = 18; y <= 452; y++)
      for (int x = 18; x <= 487; x++) {
        double m = match(s, 205 + colour, 132, 17, 14, x, y, bestMatch);
        if (m > bestMatch) bestMatch = m, best = {x, y};
      }
  return best;
}

int findBat(const ScreenShot &s) { return findBat(s, kAt); }

bool run(const std::string &cmd) { return system(cmd.c_str()) == 0; }

void pointTo(int x, int y) { run("xdotool mousemove " + std::to_string(kLeft + x) + " " + std::to_string(kTop + y)); }

// Up to `seconds` of screenshots until `ready` holds.
template <typename Ready>
bool watch(double seconds, Ready ready) {
  ScreenShot s;
  for (int i = 0; i < seconds * 10; i++) {
    if (s.grab() && ready(s)) return true;
    usleep(100000);
  }
  return false;
}

void saveForReadme(const ScreenShot &s) {
  std::vector<uint8_t> rgb(640 * 480 * 3);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      auto c = s.at(kLeft + x, kTop + y);
      for (int k = 0; k < 3; k++) rgb[((size_t)y * 640 + x) * 3 + k] = c[k];
    }
  stbi_write_png(QUARVEL_SCREENSHOT, 640, 480, 3, rgb.data(), 640 * 3);
}

TEST(GamePlay, TitleThenAGameThatEndsWithTheLostBallThenEscape) {
  ASSERT_FALSE(sprites().rgba.empty());
  PackageCopy package(QUARVEL_PACKAGE);
  GameProcess game;
  ASSERT_TRUE(game.start(package.path("quarvel").c_str(), "/"));
  std::string id = findWindow("Quarvel");
  ASSERT_FALSE(id.empty());
  pointTo(300, 300);

  // The title screen: the logo fades in over about a quarter of a second.
  ASSERT_TRUE(watch(10, [](const ScreenShot &s) { return logoShown(s) > 0.9; })) << "no logo";

  // A click starts a game: the logo fades out and the ball flies.
  // The button is held until the game has seen it, however slowly frames
  // come on a loaded machine.
  ASSERT_TRUE(run("xdotool mousedown 1"));
  bool fading = watch(15, [](const ScreenShot &s) { return logoShown(s) < 0.9; });
  ASSERT_TRUE(run("xdotool mouseup 1"));
  ASSERT_TRUE(fading) << "the click did not start a game";
  // Meanwhile the bat stays under the ball, so a slow screen grab on a busy
  // machine never misses the fade-out because the game already ended.
  auto keepBallInPlay = [](const ScreenShot &s) {
    auto b = findBall(s);
    if (b.first >= 0) pointTo(b.first + 8 - 37, 300);  // bat centre under the ball's
    return b;
  };
  ASSERT_TRUE(watch(10, [&](const ScreenShot &s) {
    keepBallInPlay(s);
    // Dark outline pixels of the logo match the darker background by
    // chance (up to about a fifth of them): gone means well below that
    // faded-in picture, not zero.
    return logoShown(s) < 0.4;
  })) << "the logo stayed";
  ScreenShot first;
  std::pair<int, int> at{-1, -1}, then{-1, -1};
  ASSERT_TRUE(watch(5, [&](const ScreenShot &s) {
    first = s;
    return (at = keepBallInPlay(s)).first >= 0;
  })) << "no ball in play";
  saveForReadme(first);
  ASSERT_TRUE(watch(5, [&](const ScreenShot &s) {
    then = keepBallInPlay(s);
    return then.first >= 0 && then != at;
  })) << "the ball stands still at " << at.first << "," << at.second;

  // The bat follows the pointer, held inside the field.
  for (int x : {100, 400, 5}) {
    pointTo(x + 0, 300);
    int want = x < 17 ? 17 : x;
    int seen = -1;
    EXPECT_TRUE(watch(5, [&](const ScreenShot &s) { return (seen = findBat(s)) == want; }))
        << "pointer at " << x << ", bat at " << seen;
  }

  // Keep the bat away from the ball until it is lost: the logo comes back.
  bool over = watch(60, [&](const ScreenShot &s) {
    if (logoShown(s) > 0.9) return true;
    auto b = findBall(s);
    if (b.first >= 0) pointTo(b.first < 250 ? 430 : 17, 300);
    return false;
  });
  ASSERT_TRUE(over) << "the game never ended";

  ASSERT_TRUE(quitWithEscape(game, id)) << "still running after Escape";
  ASSERT_TRUE(WIFEXITED(game.status));
  EXPECT_EQ(WEXITSTATUS(game.status), 0);
  std::vector<uint8_t> scores = readFile(package.scoresFile());
  ASSERT_EQ(scores.size(), 8u);
  uint32_t best = (uint32_t)scores[0] << 24 | scores[1] << 16 | scores[2] << 8 | scores[3];
  EXPECT_LE(best, 60u) << "more bricks than the wall held";
  EXPECT_EQ(std::vector<uint8_t>(scores.begin() + 4, scores.end()), (std::vector<uint8_t>{0, 0, 0, 1}));
}

// The game waits for its sounds to end between games, so sound must end
// even where the driver SDL_AUDIODRIVER names cannot open: after a game
// over, a click starts a second game.
TEST(GamePlay, WithAFailingSoundDriverASecondGameStartsAfterTheFirstEnds) {
  PackageCopy package(QUARVEL_PACKAGE);
  const char *old = getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  GameProcess game;
  bool started = game.start(package.path("quarvel").c_str(), "/");
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(started);
  ASSERT_FALSE(findWindow("Quarvel").empty());
  pointTo(300, 300);
  ASSERT_TRUE(watch(10, [](const ScreenShot &s) { return logoShown(s) > 0.9; })) << "no logo";

  for (int round = 1; round <= 2; round++) {
    SCOPED_TRACE("game " + std::to_string(round));
    // A click starts a game: the logo fades out.
    ASSERT_TRUE(run("xdotool mousedown 1"));
    bool fading = watch(15, [](const ScreenShot &s) { return logoShown(s) < 0.9; });
    ASSERT_TRUE(run("xdotool mouseup 1"));
    ASSERT_TRUE(fading) << "the click did not start a game";
    if (round == 2) break;
    ASSERT_TRUE(watch(10, [](const ScreenShot &s) { return logoShown(s) < 0.4; })) << "the logo stayed";
    // The bat keeps away from the ball until it is lost; the logo returns
    // once the game-over sound has ended.
    bool over = watch(90, [&](const ScreenShot &s) {
      if (logoShown(s) > 0.9) return true;
      auto b = findBall(s);
      if (b.first >= 0) pointTo(b.first < 250 ? 430 : 17, 300);
      return false;
    });
    ASSERT_TRUE(over) << "the game never ended";
  }
  EXPECT_FALSE(game.waitExit(0.1)) << "the game ended by itself";
}

// What may stand where the best score is kept: a FIFO must neither hold the
// start (the window still comes) nor be replaced at exit, which is said in
// one line; a link planted at the name the save's new file once had must not
// be followed, so the file it points at survives and the score is saved.
TEST(GameExit, AStrangeScoreFileNeitherHoldsTheStartNorLosesAnotherFile) {
  struct Case {
    const char *name;
    bool fifo;
    const char *said;
  } cases[] = {
      {"FIFO in place of the file", true, ": something other than a file is in its place.\n"},
      {"link planted at the old temporary name", false, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PackageCopy package(QUARVEL_PACKAGE);
    std::string victim = package.temp() + "/victim";
    ASSERT_TRUE(writeFileAt(victim, {'k', 'e', 'e', 'p'}));
    if (c.fifo)
      ASSERT_EQ(mkfifo(package.scoresFile().c_str(), 0644), 0);
    else
      ASSERT_EQ(symlink(victim.c_str(), (package.scoresFile() + ".new").c_str()), 0);
    GameProcess game;
    game.errorFile = package.temp() + "/err";
    ASSERT_TRUE(game.start(package.path("quarvel").c_str(), "/"));
    std::string id = findWindow("Quarvel");
    if (id.empty()) {
      bool ended = game.waitExit(0.1);
      std::vector<uint8_t> said = readFile(game.errorFile);
      FAIL() << "the game never opened its window; " << (ended ? "it ended: " : "still running: ")
             << std::string(said.begin(), said.end());
    }
    ASSERT_TRUE(watch(10, [](const ScreenShot &s) { return logoShown(s) > 0.5; }));
    ASSERT_TRUE(quitWithEscape(game, id)) << "still running after Escape";
    ASSERT_TRUE(WIFEXITED(game.status));
    EXPECT_EQ(WEXITSTATUS(game.status), 0);

    std::vector<uint8_t> err = readFile(game.errorFile);
    struct stat st;
    ASSERT_EQ(lstat(package.scoresFile().c_str(), &st), 0);
    if (c.fifo) {
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
      EXPECT_EQ(std::string(err.begin(), err.end()),
                "Quarvel: the best score cannot be saved in " + package.scoresFile() + c.said);
    } else {
      EXPECT_EQ(readFile(package.scoresFile()), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
      EXPECT_EQ(std::string(err.begin(), err.end()), "");
    }
    EXPECT_EQ(readFile(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  }
}

// From the ninth exit on the page opens, until the player turns it off:
// then no later exit opens it.
TEST(GameExit, EscapeOnTheTitleCountsRunsAndOpensThePageFromTheNinthUntilTurnedOff) {
  PackageCopy package(QUARVEL_PACKAGE);
  // The player's choice is kept in the player's data folder.
  const std::string dataHome = package.temp() + "/data";
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  // A stand-in browser opener that only writes down what it was asked.
  std::string bin = package.temp() + "/bin", opened = package.temp() + "/opened.txt";
  ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
  {
    std::ofstream opener(bin + "/xdg-open");
    opener << "#!/bin/sh\necho \"$*\" >> '" << opened << "'\n";
  }
  ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);

  auto run = [&](int runNumber) {
    SCOPED_TRACE("run " + std::to_string(runNumber));
    GameProcess game;
    ASSERT_TRUE(game.start(package.path("quarvel").c_str(), "/tmp"));
    std::string id = findWindow("Quarvel");
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(watch(10, [](const ScreenShot &s) { return logoShown(s) > 0.5; }));
    ASSERT_TRUE(quitWithEscape(game, id)) << "still running after Escape";
    ASSERT_TRUE(WIFEXITED(game.status));
    EXPECT_EQ(WEXITSTATUS(game.status), 0);
    EXPECT_EQ(readFile(package.scoresFile()), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, (uint8_t)runNumber}));
    if (runNumber < 9) {
      EXPECT_EQ(access(opened.c_str(), F_OK), -1) << "page opened early";
    }
  };
  for (int runNumber = 1; runNumber <= 9; runNumber++) run(runNumber);
  // The opener runs beside the game's exit: give it time.
  auto asked = [&] {
    std::ifstream in(opened);
    std::string text;
    std::getline(in, text, '\0');
    return text;
  };
  for (int i = 0; i < 100 && asked().empty(); i++) usleep(100000);
  EXPECT_EQ(asked(), "https://www.example.com/quarvel\n");
  EXPECT_EQ(commandOutput("'" + package.path("quarvel") + "' --no-web-page; echo status=$?"),
            "quarvel: the web page will no longer open at exit.\nstatus=0");
  EXPECT_EQ(access((dataHome + "/quarvel/no-web-page").c_str(), F_OK), 0);
  run(10);
  sleep(1);  // where an opener would have written by now
  EXPECT_EQ(asked(), "https://www.example.com/quarvel\n") << "opened again after the player turned it off";
  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
