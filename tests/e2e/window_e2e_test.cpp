// The packaged game under the test X server: it opens its display from any
// current directory and ends cleanly on every way a player asks it to.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/PackageCopy.h"
#include "e2e/PanelShown.h"
#include "support/Files.h"

namespace {

TEST(GameWindow, OpensTitledQuarvelAndEndsOnSuperQ) {
  // Each run plays from its own package copy, so the exits these tests
  // cause never pile up in the build's best-score file.
  PackageCopy package(QUARVEL_PACKAGE);
  GameProcess game;
  ASSERT_TRUE(game.start(package.path("quarvel").c_str(), "/tmp"));
  std::string id = findWindow("Quarvel");
  ASSERT_FALSE(id.empty()) << "no window titled Quarvel";
  // The test screen has no 640 by 480 mode: the game covers the whole
  // 1024 by 768 screen instead.
  std::string geometry = commandOutput("xdotool getwindowgeometry " + id);
  EXPECT_NE(geometry.find("Position: 0,0"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 1024x768"), std::string::npos) << geometry;
  // Held as a person holds a shortcut, over a few frames.
  ASSERT_EQ(system(("xdotool mousemove --window " + id + " 320 240 keydown super+q sleep 0.2 keyup super+q").c_str()), 0);
  ASSERT_TRUE(game.waitExit(5)) << "still running after Super+Q";
  ASSERT_TRUE(WIFEXITED(game.status));
  EXPECT_EQ(WEXITSTATUS(game.status), 0);
}

TEST(GameWindow, EndsOnTheCloseButtonAndOnATerminationSignal) {
  for (int way = 0; way < 2; way++) {
    PackageCopy package(QUARVEL_PACKAGE);
    GameProcess game;
    ASSERT_TRUE(game.start(package.path("quarvel").c_str(), "/"));
    std::string id = findWindow("Quarvel");
    ASSERT_FALSE(id.empty());
    if (way == 0)
      ASSERT_TRUE(sendCloseRequest(std::stoul(id)));
    else
      kill(game.pid, SIGTERM);
    ASSERT_TRUE(game.waitExit(5)) << (way == 0 ? "close button" : "SIGTERM");
    ASSERT_TRUE(WIFEXITED(game.status));
    EXPECT_EQ(WEXITSTATUS(game.status), 0);
  }
}

// An X display that takes connections and never answers them, as a stopped
// server does.
struct SilentDisplay {
  int fd = -1, number = 0;
  std::string path;
  SilentDisplay() {
    for (number = 390; number < 400; number++) {
      path = "/tmp/.X11-unix/X" + std::to_string(number);
      if (access(path.c_str(), F_OK) == 0) continue;
      fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un a = {};
      a.sun_family = AF_UNIX;
      snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
      if (bind(fd, (sockaddr *)&a, sizeof a) == 0 && listen(fd, 16) == 0) return;
      close(fd);
      fd = -1;
    }
  }
  ~SilentDisplay() {
    if (fd >= 0) {
      close(fd);
      unlink(path.c_str());
    }
  }
};

// Without a desktop the player learns that in one line naming what is
// missing, and nothing about OpenGL or a window, which are not at fault; a
// display that never answers is one that cannot be opened, said within
// moments.
TEST(GameWindow, WithoutADisplaySaysSoInOneLineAndFails) {
  PackageCopy package(QUARVEL_PACKAGE);
  SilentDisplay silent;
  ASSERT_GE(silent.fd, 0) << "no free display number for a silent server";
  const std::string silentName = "DISPLAY=:" + std::to_string(silent.number);
  const std::string none = "none is named: DISPLAY and WAYLAND_DISPLAY are empty";
  const std::string dead = "the X display \":249\" named by DISPLAY cannot be opened";
  const std::string mute = "the X display \":" + std::to_string(silent.number) + "\" named by DISPLAY cannot be opened";
  struct Case {
    std::string environment;
    const char *options;
    std::string named;
  } cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY", "", none},
      {"env -u WAYLAND_DISPLAY DISPLAY=", "--windowed", none},
      {"env -u WAYLAND_DISPLAY DISPLAY=:249", "", dead},
      {"env -u WAYLAND_DISPLAY DISPLAY=:249", "--windowed", dead},
      {"env -u WAYLAND_DISPLAY " + silentName, "--windowed", mute},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.environment + " " + c.options);
    std::string out = commandOutput("cd /tmp && timeout 20 " + c.environment + " SDL_AUDIODRIVER=dummy '" +
                                    package.path("quarvel") + "' " + c.options + " 2>&1; echo \"status=$?\"");
    EXPECT_EQ(out, "Quarvel: a graphical desktop is needed, and " + c.named + ".\nstatus=1");
  }
}

// --help and --version answer at once and never reach for a display (so no
// window can come of them); anything else is refused with one line and
// status 2, before a full-screen game the player did not ask for starts.
TEST(CommandLine, AnswersOrRefusesWithoutOpeningTheDisplay) {
  PackageCopy package(QUARVEL_PACKAGE);
  struct Case {
    const char *options;
    int status;
    const char *out, *err;  // whole standard output; standard error
  } cases[] = {
      {"--version", 0, "quarvel " QUARVEL_VERSION "\n", ""},
      {"--windowed --version", 0, "quarvel " QUARVEL_VERSION "\n", ""},
      {"--fullscreen", 2, "", "quarvel: unknown option '--fullscreen' (try quarvel --help)\n"},
      {"-w", 2, "", "quarvel: unknown option '-w' (try quarvel --help)\n"},
      {"--help --bogus", 0, nullptr, ""},
      {"-h", 0, nullptr, ""},
      {"--windowed level2", 2, "", "quarvel: unexpected argument 'level2' (try quarvel --help)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.options);
    std::string dir = package.temp();
    std::string cmd = "cd /tmp && env -u DISPLAY -u WAYLAND_DISPLAY '" + package.path("quarvel") + "' " + c.options +
                      " >'" + dir + "/out' 2>'" + dir + "/err'; echo $?";
    EXPECT_EQ(commandOutput(cmd), std::to_string(c.status));
    std::vector<uint8_t> out = readFile(dir + "/out"), err = readFile(dir + "/err");
    EXPECT_EQ(std::string(err.begin(), err.end()), c.err);
    std::string text(out.begin(), out.end());
    if (c.out) {
      EXPECT_EQ(text, c.out);
    } else {
      // The usage names every option and the manual page.
      for (const char *word : {"Usage: quarvel", "--windowed", "-h, --help", "--version", "--no-web-page", "quarvel(6)"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " missing from:\n" << text;
    }
  }
}

// --windowed plays in a 640 by 480 window centred on the desktop and leaves
// the screen's size alone; the window's close button ends the game as a
// player ends it, best score saved.
TEST(GameWindow, WindowedPlaysInA640By480WindowAndEndsOnTheCloseButton) {
  PackageCopy package(QUARVEL_PACKAGE);
  std::string screen = commandOutput("xrandr | head -n 1");
  ASSERT_NE(screen.find("current 1024 x 768"), std::string::npos) << screen;
  std::vector<std::string> env;
  for (char **e = environ; *e; e++) env.push_back(*e);
  GameProcess game;
  ASSERT_TRUE(game.start({package.path("quarvel"), "--windowed"}, env, "/"));
  std::string id = findWindow("Quarvel");
  ASSERT_FALSE(id.empty()) << "no window titled Quarvel";
  std::string info = commandOutput("xwininfo -id " + id);
  for (const char *want : {"Absolute upper-left X:  192", "Absolute upper-left Y:  144", "Width: 640", "Height: 480",
                           "Map State: IsViewable"})
    EXPECT_NE(info.find(want), std::string::npos) << want << " not in:\n" << info;
  // The game runs in it: its panel's frame shows at the window's corner.
  ScreenShot shot;
  bool drawn = false;
  for (int i = 0; i < 100 && !drawn; i++, usleep(100000)) drawn = shot.grab() && panelShown(shot) > 0.9;
  EXPECT_TRUE(drawn) << "the game's pictures never showed in the window";
  EXPECT_EQ(commandOutput("xrandr | head -n 1"), screen);

  ASSERT_TRUE(sendCloseRequest(std::stoul(id)));
  ASSERT_TRUE(game.waitExit(5)) << "still running after the close button";
  ASSERT_TRUE(WIFEXITED(game.status));
  EXPECT_EQ(WEXITSTATUS(game.status), 0);
  EXPECT_EQ(commandOutput("xrandr | head -n 1"), screen);
  EXPECT_EQ(readFile(package.scoresFile()), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
}

// No sound card (as on the test machine) and no driver named: SDL finds no
// sound, falls back quietly, and the terminal gets none of the sound
// library's complaints.
TEST(GameWindow, WithoutASoundCardNothingIsSaidAboutSound) {
  PackageCopy package(QUARVEL_PACKAGE);
  std::vector<std::string> env;
  for (char **e = environ; *e; e++)
    if (strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0) env.push_back(*e);
  GameProcess game;
  game.errorFile = package.temp() + "/err";
  ASSERT_TRUE(game.start({package.path("quarvel"), "--windowed"}, env, "/"));
  std::string id = findWindow("Quarvel");
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(quitWithEscape(game, id));
  ASSERT_TRUE(WIFEXITED(game.status));
  EXPECT_EQ(WEXITSTATUS(game.status), 0);
  std::vector<uint8_t> err = readFile(game.errorFile);
  EXPECT_EQ(std::string(err.begin(), err.end()), "");
}

// Without a session bus, the start leaves nothing behind: the bus library's
// launcher (dbus-launch, from dbus-x11) and the bus daemon it would start
// for the game are not running after the game ends. They carry the game's
// environment, a tag in it included.
TEST(GameWindow, WithoutASessionBusNoHelperOutlivesTheGame) {
  if (system("command -v dbus-launch >/dev/null") != 0) GTEST_SKIP() << "dbus-launch (dbus-x11) is not installed";
  PackageCopy package(QUARVEL_PACKAGE);
  const std::string runtime = package.temp() + "/runtime";  // no bus socket in it
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const std::string tag = "QUARVEL_HELPER_TAG=" + std::to_string(getpid()) + "-" + std::to_string(time(nullptr));
  std::vector<std::string> env;
  for (char **e = environ; *e; e++)
    if (strncmp(*e, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0 && strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
      env.push_back(*e);
  env.push_back("XDG_RUNTIME_DIR=" + runtime);
  env.push_back(tag);
  GameProcess game;
  ASSERT_TRUE(game.start({package.path("quarvel"), "--windowed"}, env, "/"));
  std::string id = findWindow("Quarvel");
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(quitWithEscape(game, id));
  EXPECT_TRUE(WIFEXITED(game.status) && WEXITSTATUS(game.status) == 0);
  usleep(300000);
  std::string left = commandOutput("grep -lzx '" + tag + "' /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | tr '\\n' ' '");
  EXPECT_EQ(left, "") << "still running: " << commandOutput("ps -o pid,args -p '" + left + "' 2>&1");
  if (!left.empty()) (void)!system(("kill " + left).c_str());
}

}  // namespace
