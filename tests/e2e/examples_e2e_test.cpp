// The example programs run as a user runs them: each window found on the X
// server and watched until it shows what the example draws, a shot of it kept
// in the build tree (examples/NAME.png in the sources is a copy of one), the
// keys it shows in text, what it printed when it started, and a clean end on
// Escape.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>

#include <array>
#include <ostream>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "e2e/GameProcess.h"
#include "support/Files.h"
#include "support/ScreenShot.h"

extern char **environ;

namespace {

using RGB = std::array<uint8_t, 3>;

// A colour the example draws at a point of its 640 by 480 window: given
// outright, or read from a picture of the game's data at (fromX, fromY).
struct Probe {
  int x, y;
  RGB colour;
  const char *picture = nullptr;
  int fromX = 0, fromY = 0;
};

struct Example {
  const char *name, *program, *title;
  std::vector<Probe> probes;
  // Texts printed at start, in this order; none: the example prints nothing.
  std::vector<std::string> printed;
};

// A colour given to the engine as floats, as the 8-bit screen holds it.
RGB rgb(float r, float g, float b) { return {(uint8_t)(r * 255 + 0.5f), (uint8_t)(g * 255 + 0.5f), (uint8_t)(b * 255 + 0.5f)}; }

// The ink of the keys each example shows in the engine's font.
const RGB kInk{255, 255, 255};

bool near(const RGB &a, const RGB &b) {
  for (int k = 0; k < 3; k++)
    if (std::abs(a[k] - b[k]) > 3) return false;
  return true;
}

RGB pixelOfPicture(const char *name, int x, int y) {
  int w, h, n;
  uint8_t *data = stbi_load((std::string(QUARVEL_DATA_DIR "/") + name).c_str(), &w, &h, &n, 3);
  if (!data || x >= w || y >= h) {
    stbi_image_free(data);
    ADD_FAILURE() << "cannot read " << name;
    return {0, 0, 0};
  }
  const uint8_t *p = data + ((size_t)y * w + x) * 3;
  RGB c{p[0], p[1], p[2]};
  stbi_image_free(data);
  return c;
}

// Where the window's inside lies on the screen.
bool windowOrigin(const std::string &id, int &left, int &top) {
  std::string info = commandOutput("xwininfo -id " + id + " 2>/dev/null");
  size_t x = info.find("Absolute upper-left X:"), y = info.find("Absolute upper-left Y:");
  if (x == std::string::npos || y == std::string::npos) return false;
  left = atoi(info.c_str() + x + 22);
  top = atoi(info.c_str() + y + 22);
  return true;
}

const std::vector<Example> &examples() {
  static const std::vector<Example> table = {
      {"blit_gallery", QUARVEL_BLIT_GALLERY, "Blit gallery",
       // The solid red rectangle, the background copied as it is, and the
       // top-left pixel of the "E" of the key shown in text.
       {{40, 400, rgb(0.9f, 0.2f, 0.3f)}, {10, 10, {}, "background2.tga", 10, 10}, {540, 466, kInk}},
       {}},
      {"display_modes", QUARVEL_DISPLAY_MODES, "Display modes",
       // The clear colour below the bouncing logo, the first brick, and the
       // "F" that starts the keys.
       {{630, 470, rgb(0.05f, 0.07f, 0.15f)}, {40, 447, {}, "sprites.tga", 20, 7}, {8, 420, kInk}},
       {}},
      {"gamepads", QUARVEL_GAMEPADS, "Gamepads",
       // Slot 0's panel, the clear colour between the two panels, and the
       // "R" that starts the keys.
       {{100, 100, rgb(0.15f, 0.17f, 0.25f)}, {320, 200, rgb(0.05f, 0.06f, 0.1f)}, {40, 440, kInk}},
       {"slot 0: ", "slot 1: "}},
      {"module_music", QUARVEL_MODULE_MUSIC, "Module music",
       // The lamp green (playing), the volume bar full, and the time bar
       // past its first second and a half; the "L" that starts the keys.
       {{320, 150, rgb(0.2f, 0.8f, 0.3f)}, {510, 272, rgb(0.3f, 0.5f, 0.9f)}, {160, 332, rgb(0.9f, 0.9f, 0.9f)},
        {20, 440, kInk}},
       {"playing " QUARVEL_MODULE_DIR "/tune.xm in a loop\n"}},
      {"stream_music", QUARVEL_STREAM_MUSIC, "Stream music",
       // The position bar some seconds in and blue (from the file), the
       // volume bar full; the "P" that starts the keys.
       {{100, 220, rgb(0.25f, 0.5f, 0.95f)}, {590, 305, rgb(0.9f, 0.75f, 0.2f)}, {40, 440, kInk}},
       {"from the file " QUARVEL_MUSIC_FILE " (", "), once\n", "file 0 s\n"}},
  };
  return table;
}

void PrintTo(const Example &e, std::ostream *os) { *os << e.name; }

class ExampleRun : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleRun, ShowsItsDrawingPrintsItsStartAndEndsOnEscape) {
  const Example &e = GetParam();
  std::vector<RGB> expected;
  for (const Probe &p : e.probes) expected.push_back(p.picture ? pixelOfPicture(p.picture, p.fromX, p.fromY) : p.colour);

  const std::string printed = std::string(::testing::TempDir()) + e.name + ".out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const char *argv[] = {e.program, nullptr};
  GameProcess run;
  ASSERT_EQ(posix_spawn(&run.pid, e.program, &actions, nullptr, (char **)argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  std::string id = findWindow(e.title);
  ASSERT_FALSE(id.empty()) << "no window titled " << e.title;
  int left, top;
  ASSERT_TRUE(windowOrigin(id, left, top));
  ScreenShot shot;
  auto drawn = [&](const ScreenShot &s) {
    if (s.width < left + 640 || s.height < top + 480) return false;
    for (size_t k = 0; k < e.probes.size(); k++)
      if (!near(s.at(left + e.probes[k].x, top + e.probes[k].y), expected[k])) return false;
    return true;
  };
  // A loaded machine may take a while over the first frames.
  bool shown = false;
  for (int tries = 0; tries < 3 && !shown; tries++) shown = shot.grabUntil(drawn);
  EXPECT_TRUE(shown) << "the window never showed the example's drawing";
  if (shown) {
    std::vector<uint8_t> pixels(640 * 480 * 3);
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) {
        RGB c = shot.at(left + x, top + y);
        for (int k = 0; k < 3; k++) pixels[((size_t)y * 640 + x) * 3 + k] = c[k];
      }
    const std::string file = std::string(QUARVEL_EXAMPLE_SHOTS "/") + e.name + ".png";
    EXPECT_NE(stbi_write_png(file.c_str(), 640, 480, 3, pixels.data(), 640 * 3), 0) << file;
  }

  ASSERT_TRUE(quitWithEscape(run, id)) << "still running after Escape";
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);

  std::vector<uint8_t> out = readFile(printed);
  std::string text(out.begin(), out.end());
  if (e.printed.empty()) {
    EXPECT_EQ(text, "");
  }
  size_t at = 0;
  for (const std::string &s : e.printed) {
    size_t found = text.find(s, at);
    EXPECT_NE(found, std::string::npos) << "\"" << s << "\" not printed in order:\n" << text;
    if (found == std::string::npos) break;
    at = found + s.size();
  }
  if (!e.printed.empty()) {
    EXPECT_EQ(text.rfind(e.printed[0], 0), 0u) << "printed first:\n" << text;
  }
  remove(printed.c_str());
}

INSTANTIATE_TEST_SUITE_P(WithAWindow, ExampleRun, ::testing::ValuesIn(examples()),
                         [](const ::testing::TestParamInfo<Example> &info) { return std::string(info.param.name); });

}  // namespace
