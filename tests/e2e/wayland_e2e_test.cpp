// The packaged game on a real compositor: sway on a headless 1920 by 1080
// output (natively and through its XWayland), and weston's headless
// compositor, which has no input seat. Watched from outside with grim and
// swaymsg, the pointer driven through a virtual pointer. The test command
// starts the compositors and names them in the environment; without them
// these tests skip, saying why.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/GameSprites.h"
#include "e2e/PackageCopy.h"

namespace {

const char *env(const char *name) {
  const char *v = getenv(name);
  return v && v[0] ? v : nullptr;
}

#define NEED_SWAY()                                                                        \
  if (!env("QUARVEL_SWAY_RUNTIME") || !env("QUARVEL_SWAY_WAYLAND") || !env("QUARVEL_SWAY_X")) \
  GTEST_SKIP() << "no sway started (QUARVEL_SWAY_* unset)"

// The output is 1920 by 1080: the 640 by 480 picture at scale 2, centred.
const PictureOnScreen kFull{320, 60, 2};

std::string swayEnv() {
  return std::string("XDG_RUNTIME_DIR=") + env("QUARVEL_SWAY_RUNTIME") + " WAYLAND_DISPLAY=" + env("QUARVEL_SWAY_WAYLAND");
}

// What the compositor shows, through grim.
bool grimShot(ScreenShot &s) {
  const std::string path = "/tmp/quarvel-grim-" + std::to_string(getpid()) + ".png";
  bool ok = system((swayEnv() + " grim " + path + " 2>/dev/null").c_str()) == 0 && s.load(path.c_str());
  unlink(path.c_str());
  return ok;
}

// Shots until `ready` holds, for up to `seconds` (a whole-output shot takes
// about half a second).
template <typename Ready>
bool watch(double seconds, Ready ready) {
  ScreenShot s;
  for (time_t end = time(nullptr) + (time_t)seconds; time(nullptr) <= end;) {
    if (grimShot(s) && ready(s)) return true;
    usleep(100000);
  }
  return false;
}

bool dark(std::array<uint8_t, 3> c) { return c[0] < 8 && c[1] < 8 && c[2] < 8; }

// The game started as a player on that desktop starts it: only the
// variables naming the display, no other way to reach a desktop.
struct GameOnSway {
  PackageCopy package{QUARVEL_PACKAGE};
  GameProcess game;
  GameOnSway(bool xwayland, const char *options = "") {
    std::vector<std::string> e = {"PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy",
                                  std::string("XDG_RUNTIME_DIR=") + env("QUARVEL_SWAY_RUNTIME")};
    e.push_back(xwayland ? std::string("DISPLAY=") + env("QUARVEL_SWAY_X")
                         : std::string("WAYLAND_DISPLAY=") + env("QUARVEL_SWAY_WAYLAND"));
    std::vector<std::string> args = {package.path("quarvel")};
    if (options[0]) args.push_back(options);
    game.start(args, e, "/tmp");
  }
};

// A pointer the compositor takes for a person's.
struct VirtualPointer {
  FILE *in = nullptr;
  VirtualPointer() { in = popen((swayEnv() + " " QUARVEL_WAYLAND_POINTER " 1920 1080 >/dev/null").c_str(), "w"); }
  void send(const std::string &line) {
    fprintf(in, "%s\n", line.c_str());
    fflush(in);
    usleep(50000);
  }
  void moveTo(int x, int y) { send("move " + std::to_string(x) + " " + std::to_string(y)); }
  ~VirtualPointer() {
    if (in) pclose(in);
  }
};

TEST(Wayland, FullScreenShowsThePictureCentredOnBlackAndTheBatFollowsThePointer) {
  NEED_SWAY();
  for (bool xwayland : {false, true}) {
    SCOPED_TRACE(xwayland ? "XWayland" : "Wayland");
    GameOnSway run(xwayland);
    VirtualPointer pointer;
    // Centred at scale 2: bars of 320 px left and right, 60 above and below.
    const int l = kFull.left, t = kFull.top, r = l + 1280 - 1, b = t + 960 - 1;
    const std::pair<int, int> bars[] = {{l - 1, 540}, {r + 1, 540}, {960, t - 1}, {960, b + 1}, {5, 5}, {1914, 1074}};
    std::string wrong;
    EXPECT_TRUE(watch(15, [&](const ScreenShot &s) {
      wrong.clear();
      if (s.width != 1920 || s.height != 1080) return false;
      if (dark(s.at(l + 4, t + 4)) || dark(s.at(r - 4, b - 4))) wrong += " no picture at its corners;";
      for (auto p : bars)
        if (!dark(s.at(p.first, p.second)))
          wrong += " not black at " + std::to_string(p.first) + "," + std::to_string(p.second) + ";";
      return wrong.empty();
    })) << wrong;

    // A click starts a game; the bat then stands under the pointer.
    pointer.moveTo(l + 2 * 200, t + 2 * 300);
    pointer.send("click");
    for (int x : {100, 300}) {
      pointer.moveTo(l + 2 * x, t + 2 * 300);
      int seen = -1;
      EXPECT_TRUE(watch(5, [&](const ScreenShot &s) { return (seen = findBat(s, kFull)) == x; }))
          << "pointer at " << x << ", bat at " << seen;
    }
  }
}

// sway tiles the windowed game's window over the whole output; the game's
// surface keeps its 640 by 480 and sway centres it in the tile, so the
// whole picture shows at 1:1 (it was once drawn into a corner of the tile,
// cut off). A size the compositor imposes is not followed yet: SDL keeps
// the surface at the size the game asked for.
TEST(Wayland, AWindowedGameShowsItsWholePictureAtItsOwnSize) {
  NEED_SWAY();
  GameOnSway run(false, "--windowed");
  const PictureOnScreen centred{(1920 - 640) / 2, (1080 - 480) / 2, 1};
  int bat = -1;
  EXPECT_TRUE(watch(15, [&](const ScreenShot &s) {
    return s.width == 1920 && !dark(s.at(centred.left + 2, centred.top + 2)) &&
           !dark(s.at(centred.left + 637, centred.top + 477)) && (bat = findBat(s, centred)) >= 0;
  })) << "no whole picture at 1:1 in the middle of the tile (bat " << bat << ")";
}

// weston's headless compositor offers no input seat: the game does not
// crash on it. With an X display named it plays there; without one it
// says why in one line and fails.
TEST(Wayland, ACompositorWithoutASeatIsNotUsed) {
  if (!env("QUARVEL_WESTON_WAYLAND") || !env("QUARVEL_WESTON_RUNTIME")) GTEST_SKIP() << "no weston started";
  PackageCopy package(QUARVEL_PACKAGE);
  const std::string where = std::string("XDG_RUNTIME_DIR=") + env("QUARVEL_WESTON_RUNTIME") +
                            " WAYLAND_DISPLAY=" + env("QUARVEL_WESTON_WAYLAND") + " SDL_AUDIODRIVER=dummy ";
  std::string out = commandOutput("cd /tmp && env -u DISPLAY " + where + "'" + package.path("quarvel") +
                                  "' 2>&1; echo \"status=$?\"");
  EXPECT_EQ(out, std::string("Quarvel: the Wayland display \"") + env("QUARVEL_WESTON_WAYLAND") +
                     "\" offers no input seat (wl_seat) for the keyboard and pointer, and no X display is named "
                     "(DISPLAY is empty).\nstatus=1");

  // With the test's X display named too, the game plays on X11.
  GameProcess game;
  ASSERT_TRUE(game.start({package.path("quarvel")},
                         {"PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy", std::string("DISPLAY=") + getenv("DISPLAY"),
                          std::string("XDG_RUNTIME_DIR=") + env("QUARVEL_WESTON_RUNTIME"),
                          std::string("WAYLAND_DISPLAY=") + env("QUARVEL_WESTON_WAYLAND")},
                         "/tmp"));
  EXPECT_FALSE(findWindow("Quarvel").empty()) << "no window on the X display";
}

// Without an X display a message comes in a window of the game's own,
// titled as the X dialog is, with its text drawn, and a click ends it.
TEST(Wayland, AMessageWithoutXComesInAWindowOfTheGamesOwn) {
  NEED_SWAY();
  const std::string sway = swayEnv() + " SWAYSOCK=" + env("SWAYSOCK") + " swaymsg ";
  FILE *out = popen(("cd /tmp && env -u DISPLAY " + swayEnv() + " SDL_AUDIODRIVER=dummy " QUARVEL_DISPLAY_VICTIM
                     " message 2>&1").c_str(),
                    "r");
  ASSERT_NE(out, nullptr);
  // Its place on the output, from the compositor's own tree.
  int x = -1, y = -1, w = 0, h = 0;
  for (int i = 0; i < 100 && x < 0; i++) {
    usleep(100000);
    std::string rect = commandOutput(sway + "-t get_tree | python3 -c \"import json,sys\n"
                                            "def f(n):\n"
                                            "  if n.get('name') == 'Quarvel' and n.get('pid'):\n"
                                            "    r = n['rect']; print(r['x'], r['y'], r['width'], r['height'])\n"
                                            "  [f(c) for c in n.get('nodes', []) + n.get('floating_nodes', [])]\n"
                                            "f(json.load(sys.stdin))\"");
    sscanf(rect.c_str(), "%d %d %d %d", &x, &y, &w, &h);
  }
  ASSERT_GE(x, 0) << "no window titled Quarvel";
  // Dark text on a light ground: some of each inside the window.
  int inked = 0, light = 0;
  ASSERT_TRUE(watch(5, [&](const ScreenShot &s) {
    inked = light = 0;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) {
        auto c = s.at(i, j);
        if (c[0] < 60 && c[1] < 60 && c[2] < 60) inked++;
        if (c[0] > 200 && c[1] > 200 && c[2] > 200) light++;
      }
    return inked > 100 && light > inked;
  })) << inked << " dark and " << light << " light pixels";
  VirtualPointer pointer;
  pointer.moveTo(x + w / 2, y + h / 2);
  pointer.send("click");
  char line[128] = "";
  EXPECT_NE(fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, "ended\n");
  EXPECT_EQ(pclose(out), 0);
}

// A windowed game whose window has lost the keyboard waits for events:
// next to no processor time.
TEST(Wayland, AnUnfocusedWindowUsesNoProcessor) {
  NEED_SWAY();
  GameOnSway run(false, "--windowed");
  const std::string sway = swayEnv() + " SWAYSOCK=" + env("SWAYSOCK") + " swaymsg ";
  ASSERT_TRUE(watch(15, [&](const ScreenShot &s) { return !dark(s.at(kFull.left + 4, kFull.top + 4)); }));
  // Another workspace: the game's window is hidden and loses the keyboard.
  ASSERT_EQ(system((sway + "workspace 2 >/dev/null").c_str()), 0);
  sleep(1);
  auto cpuTicks = [&] {
    std::string stat = commandOutput("cut -d' ' -f14,15 /proc/" + std::to_string(run.game.pid) + "/stat");
    unsigned long user = 0, system_ = 0;
    sscanf(stat.c_str(), "%lu %lu", &user, &system_);
    return user + system_;
  };
  const unsigned long before = cpuTicks();
  sleep(3);
  const double share = (double)(cpuTicks() - before) / sysconf(_SC_CLK_TCK) / 3.0;
  (void)!system((sway + "workspace 1 >/dev/null").c_str());
  EXPECT_LT(share, 0.05) << "the unfocused game used " << share * 100 << "% of a core";
}

}  // namespace
