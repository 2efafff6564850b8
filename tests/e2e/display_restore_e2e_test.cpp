// The packaged game leaves the display as it found it however it ends: on
// Xorg with the dummy driver (QUARVEL_XORG_DISPLAY), which really switches
// to 640 by 480 and keeps CRTC gamma tables, the game is killed while it
// fades the display out and while it holds the full screen, and the tables
// and the mode are read back from outside; then a clean run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "e2e/GameProcess.h"
#include "e2e/PackageCopy.h"
#include "support/CrtcTables.h"

namespace {

using Tables = std::vector<CrtcTable>;
using Clock = std::chrono::steady_clock;

// Polls for up to `seconds`; true once the condition held.
bool within(double seconds, const std::function<bool()> &holds) {
  auto end = Clock::now() + std::chrono::milliseconds((int)(seconds * 1000));
  for (;;) {
    if (holds()) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class DisplayRestore : public ::testing::Test {
protected:
  std::string xorg;
  Tables own, start;
  ScreenState screen;
  PackageCopy *package = nullptr;
  std::string runtime;

  void SetUp() override {
    const char *d = getenv("QUARVEL_XORG_DISPLAY");
    if (!d || !d[0]) GTEST_SKIP() << "QUARVEL_XORG_DISPLAY names no Xorg server with the dummy driver (test.sh starts one)";
    xorg = d;
    setenv("DISPLAY", d, 1);
    own = readCrtcTables();
    ASSERT_FALSE(own.empty());
    // As `xrandr --gamma 0.8` leaves them.
    start = own;
    for (CrtcTable &c : start)
      for (size_t j = 0, n = c.red.size(); j < n; j++)
        c.red[j] = c.green[j] = c.blue[j] = (uint16_t)(65535.0 * std::pow(j / (n - 1.0), 1 / 0.8));
    ASSERT_TRUE(writeCrtcTables(start));
    screen = readScreenState();
    ASSERT_NE(screen.modeWidth, 640);
    package = new PackageCopy(QUARVEL_PACKAGE);
    runtime = package->temp() + "/runtime";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  }
  void TearDown() override {
    if (!own.empty()) writeCrtcTables(own);
    delete package;
  }

  bool startGame(GameProcess &game) {
    std::vector<std::string> env = {"DISPLAY=" + xorg, "XDG_RUNTIME_DIR=" + runtime, "SDL_AUDIODRIVER=dummy",
                                    "PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"),
                                    "HOME=" + package->temp()};
    return game.start({package->path("quarvel")}, env, package->dir.c_str());
  }
  bool displayAsFound() { return readCrtcTables() == start && readScreenState() == screen; }
};

TEST_F(DisplayRestore, KilledInTheFadeOrInFullScreenTheGameLeavesTheDisplayAsFound) {
  const struct {
    const char *moment;
    int sig;
  } cases[] = {{"fade", SIGKILL}, {"fade", SIGSEGV}, {"full screen", SIGKILL}, {"full screen", SIGHUP},
               {"full screen", SIGABRT}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.moment) + " " + strsignal(c.sig));
    GameProcess game;
    ASSERT_TRUE(startGame(game));
    if (std::string(c.moment) == "fade") {
      // Seen from outside: the tables going dark, still at the desktop's mode.
      ASSERT_TRUE(within(10, [&] { return readCrtcTables() != start; }));
    } else {
      ASSERT_TRUE(within(10, [&] { return readScreenState().modeWidth == 640 && readCrtcTables() == start; }));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    kill(game.pid, c.sig);
    ASSERT_TRUE(game.waitExit(10));
    EXPECT_TRUE(within(2, [&] { return displayAsFound(); }));
  }

  // A death in the fade, then a clean run, ended as a logout ends it.
  {
    GameProcess game;
    ASSERT_TRUE(startGame(game));
    ASSERT_TRUE(within(10, [&] { return readCrtcTables() != start; }));
    kill(game.pid, SIGKILL);
    ASSERT_TRUE(game.waitExit(10));
  }
  GameProcess clean;
  ASSERT_TRUE(startGame(clean));
  ASSERT_TRUE(within(10, [&] { return readScreenState().modeWidth == 640 && readCrtcTables() == start; }))
      << "the clean run shows the display's own tables in full screen";
  kill(clean.pid, SIGTERM);
  ASSERT_TRUE(clean.waitExit(20));
  EXPECT_TRUE(WIFEXITED(clean.status)) << clean.status;
  EXPECT_TRUE(within(2, [&] { return displayAsFound(); }));
}

}  // namespace
