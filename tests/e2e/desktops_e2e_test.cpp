// The packaged game on the compositors of the big desktops, each nested in
// an X server of the test command's, where what it shows is read back with
// xwd and a click is given with xdotool: GNOME's mutter 43 and KDE's KWin
// 5.27. The game is started as on such a session, with only WAYLAND_DISPLAY
// naming a desktop.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e/CompositorNeeded.h"
#include "e2e/GameProcess.h"
#include "e2e/GameSprites.h"
#include "e2e/PackageCopy.h"

namespace {

bool dark(std::array<uint8_t, 3> c) { return c[0] < 40 && c[1] < 40 && c[2] < 40; }

// A desktop the test command started: its runtime folder, Wayland socket
// and the X server it is nested in, from QUARVEL_<NAME>_RUNTIME, _WAYLAND
// and _X.
struct Desktop {
  std::string name, runtime, wayland, x;
  explicit Desktop(const std::string &n) : name(n) {
    auto get = [&](const char *part) {
      const char *v = env(("QUARVEL_" + n + "_" + part).c_str());
      return std::string(v ? v : "");
    };
    runtime = get("RUNTIME");
    wayland = get("WAYLAND");
    x = get("X");
  }
  bool started() const { return !runtime.empty() && !wayland.empty() && !x.empty(); }
  // The pointer moved to (x, y) of the desktop's output, by xdotool, and
  // there a click when asked.
  bool pointer(int px, int py, bool click = false) const {
    const std::string cmd = "DISPLAY='" + x + "' xdotool mousemove " + std::to_string(px) + " " + std::to_string(py) +
                            (click ? " click 1" : "");
    return system(cmd.c_str()) == 0;
  }
};

#define NEED_DESKTOP(desktop) NEED_COMPOSITOR((desktop).started(), "the compositor of QUARVEL_" + (desktop).name + "_*")

struct GameOn {
  PackageCopy package{QUARVEL_PACKAGE};
  GameProcess game;
  GameOn(const Desktop &desktop, const char *option) {
    std::vector<std::string> args = {package.path("quarvel")};
    if (option) args.push_back(option);
    game.start(args,
               {"PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + desktop.runtime,
                "WAYLAND_DISPLAY=" + desktop.wayland},
               "/tmp");
  }
};

// The picture at 1:1 on the desktop's output, waiting for it; left -1 when
// it never showed.
PictureOnScreen pictureOn(const Desktop &desktop, ScreenShot &s) {
  PictureOnScreen at{-1, -1, 1};
  for (int i = 0; i < 60 && at.left < 0; i++, usleep(200000))
    if (s.grab(desktop.x.c_str())) at = findPicture(s);
  return at;
}

int distance(std::array<uint8_t, 3> a, std::array<uint8_t, 3> b) {
  return abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]);
}

// What is wrong with the title bar above the picture at (left, top), or
// empty: a bar of one colour as wide as the picture, with a title in its
// middle and a close button's cross at its right end, both in a colour
// far from the bar's.
std::string titleBarAbove(const ScreenShot &s, int left, int top) {
  if (top < 30) return "no room above the picture";
  const auto bar = s.at(left + 40, top - 12);
  int plain = 0, text = 0, cross = 0;
  for (int y = top - 22; y < top - 2; y++)
    for (int x = left; x < left + 640; x++) {
      const int d = distance(s.at(x, y), bar);
      if (d < 30) plain++;
      if (d > 200 && x > left + 220 && x < left + 420) text++;
      if (d > 200 && x > left + 600) cross++;
    }
  std::string wrong;
  if (plain < 20 * 640 * 3 / 4) wrong += " no bar (" + std::to_string(plain) + " pixels of its colour);";
  if (text < 20) wrong += " no title in the middle;";
  if (cross < 10) wrong += " no close button at the right;";
  return wrong;
}

// Each desktop by the name of its variables: mutter leaves decorations to
// the client (libdecor's plugin draws them), KWin draws its own (Breeze).
class OnDesktop : public testing::TestWithParam<const char *> {};

// --windowed shows the 640 by 480 picture at its own size under a title
// bar with a close button, and a click on that button ends the game as the
// window's close does.
TEST_P(OnDesktop, AWindowedGameHasATitleBarWhoseCloseButtonEndsIt) {
  const Desktop desktop(GetParam());
  NEED_DESKTOP(desktop);
  // Away from where the window will be: a button under the pointer is
  // drawn lit.
  ASSERT_TRUE(desktop.pointer(1270, 790));
  GameOn run(desktop, "--windowed");
  ScreenShot s;
  PictureOnScreen at{-1, -1, 1};
  std::string wrong = "no picture";
  for (int i = 0; i < 5 && !wrong.empty(); i++, usleep(200000))
    if ((at = pictureOn(desktop, s)).left >= 0) wrong = titleBarAbove(s, at.left, at.top);
  ASSERT_TRUE(wrong.empty()) << wrong << " (picture at " << at.left << "," << at.top << ")";
  // On both, the cross stands 13 px above the picture and 19 px left of its
  // right edge.
  ASSERT_TRUE(desktop.pointer(at.left + 640 - 19, at.top - 13, true));
  ASSERT_TRUE(run.game.waitExit(10)) << "the game did not end";
  EXPECT_TRUE(WIFEXITED(run.game.status) && WEXITSTATUS(run.game.status) == 0) << "status " << run.game.status;
}

// Full screen covers the desktop's 1280 by 800 output: the picture whole at
// 1:1 (2x does not fit), centred on black.
TEST_P(OnDesktop, FullScreenShowsThePictureCentredOnBlack) {
  const Desktop desktop(GetParam());
  NEED_DESKTOP(desktop);
  GameOn run(desktop, nullptr);
  ScreenShot s;
  const PictureOnScreen at = pictureOn(desktop, s);
  EXPECT_EQ(at.left, 320);
  EXPECT_EQ(at.top, 160);
  for (auto p : {std::make_pair(5, 5), {319, 400}, {960, 400}, {640, 159}, {640, 640}, {1274, 794}})
    EXPECT_TRUE(dark(s.at(p.first, p.second))) << "not black at " << p.first << "," << p.second;
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop, testing::Values("MUTTER", "KWIN"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return std::string(info.param) == "MUTTER" ? "Gnome" : "Kde";
                         });

}  // namespace
