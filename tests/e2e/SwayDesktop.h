#ifndef SWAYDESKTOP_H
#define SWAYDESKTOP_H

// The game on a real compositor, watched from outside: sway on a headless
// output (natively and through its XWayland), shots by grim, the window
// tree from swaymsg, a virtual pointer. The test command starts the
// compositors and names them in the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "e2e/CompositorNeeded.h"
#include "e2e/GameProcess.h"
#include "e2e/GameSprites.h"
#include "e2e/PackageCopy.h"

#define NEED_SWAY() \
  NEED_COMPOSITOR(env("QUARVEL_SWAY_RUNTIME") && env("QUARVEL_SWAY_WAYLAND") && env("QUARVEL_SWAY_X"), "sway")

// sway's output is 1920 by 1080: the 640 by 480 picture at scale 2, centred.
const PictureOnScreen kFull{320, 60, 2};

inline std::string swayEnv() {
  return std::string("XDG_RUNTIME_DIR=") + env("QUARVEL_SWAY_RUNTIME") + " WAYLAND_DISPLAY=" + env("QUARVEL_SWAY_WAYLAND");
}

inline std::string swaymsg(const std::string &command) {
  return commandOutput(swayEnv() + " SWAYSOCK=" + env("SWAYSOCK") + " swaymsg " + command + " 2>&1");
}

// What the compositor shows, through grim: the whole output, or only the
// region "X,Y WxH" (much quicker).
inline bool grimShot(ScreenShot &s, const std::string &region = "") {
  const std::string path = "/tmp/quarvel-grim-" + std::to_string(getpid()) + ".ppm";
  const std::string where = region.empty() ? "" : " -g '" + region + "'";
  bool ok = system((swayEnv() + " grim -t ppm" + where + " " + path + " 2>/dev/null").c_str()) == 0 &&
            s.load(path.c_str());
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

inline bool dark(std::array<uint8_t, 3> c) { return c[0] < 8 && c[1] < 8 && c[2] < 8; }

// The picture shown whole at `at` on black: its corners lit, black just
// outside each side (where the output leaves room). What is wrong, or empty.
inline std::string pictureFittedAt(const ScreenShot &s, PictureOnScreen at, int areaWidth, int areaHeight) {
  std::string wrong;
  const int l = at.left, t = at.top, r = l + 640 * at.scale - 1, b = t + 480 * at.scale - 1;
  if (r >= s.width || b >= s.height) return "picture beyond the output";
  if (dark(s.at(l + 4, t + 4)) || dark(s.at(r - 4, b - 4))) wrong += " no picture at its corners;";
  const std::pair<int, int> outside[] = {{l - 1, (t + b) / 2}, {r + 1, (t + b) / 2}, {(l + r) / 2, t - 1}, {(l + r) / 2, b + 1}};
  for (auto p : outside)
    if (p.first >= 0 && p.second >= 0 && p.first < areaWidth && p.second < areaHeight && !dark(s.at(p.first, p.second)))
      wrong += " not black at " + std::to_string(p.first) + "," + std::to_string(p.second) + ";";
  return wrong;
}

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

// The content area of the process's window in the compositor's tree:
// x y width height on the output, or an empty string.
inline std::string windowContent(pid_t pid) {
  return commandOutput(swayEnv() + " SWAYSOCK=" + env("SWAYSOCK") +
                       " swaymsg -t get_tree | python3 -c \"import json,sys\n"
                       "def f(n):\n"
                       "  if n.get('pid') == " + std::to_string(pid) + ":\n"
                       "    r, w = n['rect'], n['window_rect']\n"
                       "    print(r['x'] + w['x'], r['y'] + w['y'], w['width'], w['height'])\n"
                       "  [f(c) for c in n.get('nodes', []) + n.get('floating_nodes', [])]\n"
                       "f(json.load(sys.stdin))\"");
}

// A pointer the compositor takes for a person's, on an output of that size.
struct VirtualPointer {
  FILE *in = nullptr;
  int width, height;
  explicit VirtualPointer(int w = 1920, int h = 1080) : width(w), height(h) {
    in = popen((swayEnv() + " " QUARVEL_WAYLAND_POINTER " " + std::to_string(w) + " " + std::to_string(h) +
                " >/dev/null").c_str(), "w");
  }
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

#endif
