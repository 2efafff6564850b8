// The packaged game on a real compositor: sway on a headless 1920 by 1080
// output (natively and through its XWayland), and weston's headless
// compositor, which has no input seat. Watched from outside with grim and
// swaymsg, the pointer driven through a virtual pointer, the game frozen
// with SIGSTOP where a shot must catch one frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "e2e/SwayDesktop.h"

namespace {

// A click starts a game; the bat then stands under the pointer, moved to
// places in the picture shown at `at`.
void expectBatUnderPointer(VirtualPointer &pointer, PictureOnScreen at) {
  pointer.moveTo(at.left + at.scale * 200, at.top + at.scale * 300);
  pointer.send("click");
  for (int x : {100, 300}) {
    pointer.moveTo(at.left + at.scale * x, at.top + at.scale * 300);
    int seen = -1;
    EXPECT_TRUE(watch(5, [&](const ScreenShot &s) { return (seen = findBat(s, at)) == x; }))
        << "pointer at " << x << ", bat at " << seen;
  }
}

TEST(Wayland, FullScreenShowsThePictureCentredOnBlackAndTheBatFollowsThePointer) {
  NEED_SWAY();
  for (bool xwayland : {false, true}) {
    SCOPED_TRACE(xwayland ? "XWayland" : "Wayland");
    GameOnSway run(xwayland);
    VirtualPointer pointer;
    // Centred at scale 2: bars of 320 px left and right, 60 above and below.
    std::string wrong;
    EXPECT_TRUE(watch(15, [&](const ScreenShot &s) {
      wrong = s.width == 1920 && s.height == 1080 ? pictureFittedAt(s, kFull, 1920, 1080) : "output not 1920x1080";
      if (dark(s.at(5, 5)) && dark(s.at(1914, 1074))) return wrong.empty();
      wrong += " output's corners not black;";
      return false;
    })) << wrong;
    expectBatUnderPointer(pointer, kFull);
  }
}

// The output changes its resolution under a full-screen game: the picture
// is fitted to the new size (scale 2 on 1280 by 1024: 32 rows of black
// above and below, none at the sides) and the pointer is mapped with it.
TEST(Wayland, FullScreenFollowsTheOutputsNewResolution) {
  NEED_SWAY();
  GameOnSway run(false);
  ASSERT_TRUE(watch(15, [&](const ScreenShot &s) { return pictureFittedAt(s, kFull, 1920, 1080).empty(); }));
  struct Restore {
    ~Restore() { swaymsg("output HEADLESS-1 resolution 1920x1080"); }
  } restore;
  swaymsg("output HEADLESS-1 resolution 1280x1024");
  const PictureOnScreen refitted{0, 32, 2};
  std::string wrong;
  EXPECT_TRUE(watch(10, [&](const ScreenShot &s) {
    wrong = s.width == 1280 && s.height == 1024 ? pictureFittedAt(s, refitted, 1280, 1024) : "output not 1280x1024";
    return wrong.empty();
  })) << wrong;
  VirtualPointer pointer(1280, 1024);
  expectBatUnderPointer(pointer, refitted);
}

// A windowed game takes the size the compositor gives its window (sway
// tiles it over the whole output) and shows its picture fitted in it, as
// full screen does; when the window is later given another size, the
// picture is fitted again. Natively the game never has the keyboard here
// (the headless seat has none), so it waits for events, unfocused, and the
// new size still shows; through XWayland it plays, and the bat follows the
// pointer through the same scale.
TEST(Wayland, AWindowedGameFitsItsPictureToTheSizeItIsGiven) {
  NEED_SWAY();
  for (bool xwayland : {false, true}) {
    SCOPED_TRACE(xwayland ? "XWayland" : "Wayland");
    GameOnSway run(xwayland, "--windowed");
    std::string content;
    for (int i = 0; i < 100 && content.empty(); i++, usleep(100000)) content = windowContent(run.game.pid);
    EXPECT_EQ(content, "0 0 1920 1080") << "the tile";
    std::string wrong;
    EXPECT_TRUE(watch(15, [&](const ScreenShot &s) {
      wrong = pictureFittedAt(s, kFull, 1920, 1080);
      return wrong.empty() && findBat(s, kFull) >= 0;
    })) << wrong;
    if (xwayland) {
      VirtualPointer pointer;
      expectBatUnderPointer(pointer, kFull);
    }

    // Floating at 1000 by 800: the whole picture at 1:1, centred.
    swaymsg("'[pid=" + std::to_string(run.game.pid) + "] floating enable, resize set 1000 800, move position 0 0'");
    int x = -1, y = -1, w = 0, h = 0;
    for (int i = 0; i < 50 && (w != 1000 || h != 800); i++, usleep(100000))
      sscanf(windowContent(run.game.pid).c_str(), "%d %d %d %d", &x, &y, &w, &h);
    ASSERT_EQ(w, 1000);
    ASSERT_EQ(h, 800);
    const PictureOnScreen resized{x + 180, y + 160, 1};
    EXPECT_TRUE(watch(10, [&](const ScreenShot &s) {
      wrong = pictureFittedAt(s, resized, x + w, y + h);
      return wrong.empty() && findBat(s, resized) >= 0;
    })) << wrong;
  }
}

// The game on sway with libwayland's own trace of what it sends: each
// frame shows as a buffer attached to its window's surface and committed.
// Read as it comes, so the game can be frozen (SIGSTOP) during its first
// frames: the compositor keeps showing the last one it was given.
struct TracedGame {
  PackageCopy package{QUARVEL_PACKAGE};
  FILE *trace = nullptr;
  pid_t pid = -1;
  std::thread drain;
  std::string surface;  // the window's, "wl_surface@N"

  TracedGame() {
    trace = popen(("echo $$; cd /tmp && exec env -i PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy WAYLAND_DEBUG=1 " +
                   swayEnv() + " '" + package.path("quarvel") + "' 2>&1 >/dev/null").c_str(),
                  "r");
    char line[64];
    if (trace && fgets(line, sizeof line, trace)) pid = atoi(line);
  }
  // Reads the trace up to the next frame committed; false at its end.
  bool nextFrame() {
    char line[512];
    bool attached = false;
    while (fgets(line, sizeof line, trace)) {
      const std::string l = line;
      const size_t at = l.find("get_xdg_surface(new id xdg_surface@");
      if (at != std::string::npos) {
        const size_t from = l.find("wl_surface@", at);
        surface = l.substr(from, l.find(')', from) - from);
      }
      if (surface.empty()) continue;
      if (l.find(surface + ".attach(wl_buffer@") != std::string::npos) attached = true;
      if (attached && l.find(surface + ".commit()") != std::string::npos) return true;
    }
    return false;
  }
  // A request is traced as it is queued; it reaches the compositor when
  // the queue is flushed, a moment later.
  void freeze() {
    usleep(2000);
    kill(pid, SIGSTOP);
  }
  // Lets it run on, its trace read and dropped.
  void thaw() {
    drain = std::thread([f = trace] {
      char buf[4096];
      while (fread(buf, 1, sizeof buf, f) > 0) {
      }
    });
    kill(pid, SIGCONT);
  }
  ~TracedGame() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      kill(pid, SIGCONT);
    }
    if (drain.joinable()) drain.join();
    if (trace) pclose(trace);
  }
};

// How much dimmer `shot` is than `full`, where every lit pixel is dimmed by
// the same share (a fade), or -1 where it is not one picture dimmed.
double dimmedBy(const ScreenShot &shot, const ScreenShot &full) {
  std::vector<double> shares;
  for (size_t i = 0; i < full.pixels.size() && i < shot.pixels.size(); i++) {
    const uint32_t f = full.pixels[i], p = shot.pixels[i];
    const int lit = (int)(f >> 16 & 255) + (f >> 8 & 255) + (f & 255);
    if (lit >= 150) shares.push_back(((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / (double)lit);
  }
  if (shares.size() < 1000) return -1;
  std::sort(shares.begin(), shares.end());
  const double share = shares[shares.size() / 2];
  size_t alike = 0;
  for (double v : shares) alike += std::abs(v - share) < 0.06;
  return alike >= shares.size() * 9 / 10 ? share : -1;
}

// The start's fade, drawn in the frame where no colour table can be set or
// seen, is seen on screen part of the way: the frames that follow the first
// brighten over 125 ms. Too quick for a shot, so the game is frozen right
// after its second frame, and the compositor shows it at leisure: a start
// whose second frame came too late (a busy machine), or whose window sway
// had not yet shown, is tried again.
TEST(Wayland, TheStartsFadeIsSeenPartWay) {
  NEED_SWAY();
  // The panel at the right of the picture stands still on the title screen.
  const std::string panel = std::to_string(kFull.left + 2 * 480) + "," + std::to_string(kFull.top + 2 * 100) + " 280x500";
  std::string seen;
  bool caught = false;
  for (int attempt = 0; attempt < 10 && !caught; attempt++) {
    TracedGame game;
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(game.nextFrame() && game.nextFrame()) << "no frames traced";
    game.freeze();
    // Until sway shows a new full-screen window (it waits a moment for a
    // frame of the size it gave), its grey ground.
    ScreenShot frozen, full;
    bool shot = false;
    for (int i = 0; i < 20 && !shot; i++)
      shot = grimShot(frozen, panel) && std::count(frozen.pixels.begin(), frozen.pixels.end(), 0x3f3f3fu) == 0;
    game.thaw();
    ASSERT_TRUE(shot) << "the frozen game's window never showed";
    // The end of the fade shows the whole picture at full brightness: the
    // bat in its own colours.
    ASSERT_TRUE(watch(10, [&](const ScreenShot &s) { return findBat(s, kFull) >= 0; })) << "no bright picture";
    ASSERT_TRUE(grimShot(full, panel));
    const double share = dimmedBy(frozen, full);
    seen += " " + std::to_string(share);
    caught = share > 0.05 && share < 0.95;
  }
  EXPECT_TRUE(caught) << "no frame between black and full brightness; the frozen frames' share of it:" << seen;
}

// weston's headless compositor offers no input seat: the game does not
// crash on it. With an X display named it plays there; without one it
// says why in one line and fails.
TEST(Wayland, ACompositorWithoutASeatIsNotUsed) {
  NEED_COMPOSITOR(env("QUARVEL_WESTON_WAYLAND") && env("QUARVEL_WESTON_RUNTIME"), "weston");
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
