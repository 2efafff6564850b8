// The packaged game on GNOME's compositor: mutter 43 runs nested in an X
// server of the test command's, where what it shows is read back with xwd
// and a click is given with xdotool. The game is started as on a GNOME
// session, with only WAYLAND_DISPLAY naming a desktop.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/GameSprites.h"
#include "e2e/PackageCopy.h"

namespace {

const char *env(const char *name) {
  const char *v = getenv(name);
  return v && v[0] ? v : nullptr;
}

bool dark(std::array<uint8_t, 3> c) { return c[0] < 40 && c[1] < 40 && c[2] < 40; }
bool light(std::array<uint8_t, 3> c) { return c[0] > 160 && c[1] > 160 && c[2] > 160; }

// What is wrong with the title bar above the picture at (left, top), or
// empty: a dark bar as wide as the picture, with text in its middle and a
// close button's cross at its right end.
std::string titleBarAbove(const ScreenShot &s, int left, int top) {
  if (top < 30) return "no room above the picture";
  int bar = 0, text = 0, cross = 0;
  for (int y = top - 22; y < top - 2; y++)
    for (int x = left; x < left + 640; x++) {
      auto c = s.at(x, y);
      if (dark(c)) bar++;
      if (light(c) && x > left + 220 && x < left + 420) text++;
      if (light(c) && x > left + 600) cross++;
    }
  std::string wrong;
  if (bar < 20 * 640 * 3 / 4) wrong += " no dark bar (" + std::to_string(bar) + " dark pixels);";
  if (text < 20) wrong += " no title in the middle;";
  if (cross < 10) wrong += " no close button at the right;";
  return wrong;
}

#define NEED_MUTTER()                                                                             \
  if (!env("QUARVEL_MUTTER_WAYLAND") || !env("QUARVEL_MUTTER_RUNTIME") || !env("QUARVEL_MUTTER_X")) { \
    if (env("QUARVEL_COMPOSITORS_REQUIRED")) FAIL() << "mutter did not start (see build/mutter.log)";  \
    GTEST_SKIP() << "mutter not started";                                                          \
  }

struct GameOnMutter {
  PackageCopy package{QUARVEL_PACKAGE};
  GameProcess game;
  explicit GameOnMutter(const char *option) {
    std::vector<std::string> args = {package.path("quarvel")};
    if (option) args.push_back(option);
    game.start(args,
               {"PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy", std::string("XDG_RUNTIME_DIR=") + env("QUARVEL_MUTTER_RUNTIME"),
                std::string("WAYLAND_DISPLAY=") + env("QUARVEL_MUTTER_WAYLAND")},
               "/tmp");
  }
};

// Full screen covers mutter's 1280 by 800 output: the picture whole at 1:1
// (2x does not fit), centred on black.
TEST(Gnome, FullScreenShowsThePictureCentredOnBlack) {
  NEED_MUTTER();
  GameOnMutter run(nullptr);
  ScreenShot s;
  PictureOnScreen at{-1, -1, 1};
  for (int i = 0; i < 60 && at.left < 0; i++, usleep(200000))
    if (s.grab(env("QUARVEL_MUTTER_X"))) at = findPicture(s);
  EXPECT_EQ(at.left, 320);
  EXPECT_EQ(at.top, 160);
  for (auto p : {std::make_pair(5, 5), {319, 400}, {960, 400}, {640, 159}, {640, 640}, {1274, 794}})
    EXPECT_TRUE(dark(s.at(p.first, p.second))) << "not black at " << p.first << "," << p.second;
}

// --windowed shows the 640 by 480 picture at its own size under a title
// bar drawn by libdecor's plugin (mutter leaves decorations to the
// client); a click on the bar's close button ends the game as the window's
// close does.
TEST(Gnome, AWindowedGameHasATitleBarWhoseCloseButtonEndsIt) {
  NEED_MUTTER();
  GameOnMutter run("--windowed");
  GameProcess &game = run.game;
  ScreenShot s;
  PictureOnScreen at{-1, -1, 1};
  std::string wrong = "no picture";
  for (int i = 0; i < 60 && !wrong.empty(); i++, usleep(200000))
    if (s.grab(env("QUARVEL_MUTTER_X")) && (at = findPicture(s)).left >= 0) wrong = titleBarAbove(s, at.left, at.top);
  ASSERT_TRUE(wrong.empty()) << wrong << " (picture at " << at.left << "," << at.top << ")";

  // The cross stands about 13 px above the picture and 19 px left of its
  // right edge.
  const std::string click = "DISPLAY='" + std::string(env("QUARVEL_MUTTER_X")) + "' xdotool mousemove " +
                            std::to_string(at.left + 621) + " " + std::to_string(at.top - 13) + " click 1";
  ASSERT_EQ(system(click.c_str()), 0) << click;
  ASSERT_TRUE(game.waitExit(10)) << "the game did not end";
  EXPECT_TRUE(WIFEXITED(game.status) && WEXITSTATUS(game.status) == 0) << "status " << game.status;
}

}  // namespace
