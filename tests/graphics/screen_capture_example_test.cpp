// The screen capture example run as a user runs it: its window watched on
// the X server (kept in the build tree, copied to examples/), the four files it
// saves read by ImageMagick, and what it prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "support/Files.h"
#include "support/ScreenShot.h"

extern char **environ;

namespace {

using RGB = std::array<uint8_t, 3>;

std::string output(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

std::string folderOf(const std::string &path) { return path.substr(0, path.find_last_of('/') + 1); }

// Waits for the child to end, for at most `seconds`; its exit status, or -1.
int waitFor(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 10; i++) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(100000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Colour of a pixel of a picture file, as ImageMagick reads it.
std::vector<int> pixelOf(const std::string &file, int x, int y) {
  std::string p = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
  std::string out = output("convert '" + file + "' -format '%[fx:int(255*" + p + ".r+0.5)] %[fx:int(255*" + p +
                           ".g+0.5)] %[fx:int(255*" + p + ".b+0.5)]' info:");
  std::vector<int> c(3, -1);
  sscanf(out.c_str(), "%d %d %d", &c[0], &c[1], &c[2]);
  return c;
}

bool near(const std::vector<int> &c, int r, int g, int b) {
  return std::abs(c[0] - r) <= 8 && std::abs(c[1] - g) <= 8 && std::abs(c[2] - b) <= 8;
}

TEST(ScreenCaptureExample, ShowsTheGrabBesideTheSceneAndSavesFourFilesThatImageMagickReads) {
  const std::string program = QUARVEL_EXAMPLE, folder = folderOf(program);
  const char *names[4] = {"screen_capture.bmp", "screen_capture.jpg", "screen_capture.tga", "screen_capture.png"};
  // ImageMagick calls the plain Windows bitmap BMP3.
  const char *kinds[4] = {"BMP3", "JPEG", "TGA", "PNG"};
  for (const char *n : names) remove((folder + n).c_str());
  const std::string printed = std::string(::testing::TempDir()) + "screen_capture.out";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const char *argv[] = {program.c_str(), "--frames", "300", "--save-at", "30", nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, (char **)argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // The window, centred on the display: the scene at the left, the grab
  // turning on a yellow square at the right (a dark panel around it).
  int left = -1, top = -1;
  for (int i = 0; i < 100 && left < 0; i++) {
    std::string info = output("xwininfo -name 'Screen capture' 2>/dev/null");
    size_t x = info.find("Absolute upper-left X:"), y = info.find("Absolute upper-left Y:");
    if (x != std::string::npos && y != std::string::npos) {
      left = atoi(info.c_str() + x + 22);
      top = atoi(info.c_str() + y + 22);
    }
    if (left < 0) usleep(100000);
  }
  ASSERT_GE(left, 0);
  int bw, bh, n;
  uint8_t *background = stbi_load(QUARVEL_DATA_DIR "/background2.tga", &bw, &bh, &n, 3);
  ASSERT_NE(background, nullptr);
  auto backgroundAt = [&](int x, int y) {
    const uint8_t *p = background + ((size_t)y * bw + x) * 3;
    return RGB{p[0], p[1], p[2]};
  };
  const RGB yellow{255, 255, 0};
  ScreenShot shot;
  bool shown = shot.grabUntil([&](const ScreenShot &s) {
    if (s.at(left + 490, top + 168) != yellow || s.at(left + 562, top + 240) == yellow) return false;
    // The keys in text beside it: the top of the "G" that starts them.
    if (s.at(left + 493, top + 20) != RGB{255, 255, 255}) return false;
    // The live scene: the small ball can hide one of these, never two.
    int seen = 0;
    for (auto p : {std::array<int, 2>{10, 10}, {400, 30}, {200, 400}})
      seen += s.at(left + p[0], top + p[1]) == backgroundAt(p[0], p[1]);
    return seen >= 2;
  });
  stbi_image_free(background);
  EXPECT_TRUE(shown);
  if (shown) {
    std::vector<uint8_t> rgb(640 * 480 * 3);
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) {
        RGB c = shot.at(left + x, top + y);
        for (int k = 0; k < 3; k++) rgb[((size_t)y * 640 + x) * 3 + k] = c[k];
      }
    stbi_write_png(QUARVEL_EXAMPLE_SHOT, 640, 480, 3, rgb.data(), 640 * 3);
  }
  ASSERT_EQ(waitFor(pid, 120), 0);

  std::vector<uint8_t> out = readFile(printed);
  std::string text(out.begin(), out.end());
  for (int k = 0; k < 4; k++) {
    SCOPED_TRACE(names[k]);
    const std::string file = folder + names[k];
    EXPECT_NE(text.find("saved " + file + "\n"), std::string::npos) << text;
    EXPECT_EQ(output("identify -format '%m %w %h' '" + file + "'"), std::string(kinds[k]) + " 640 480");
    // Upright: the yellow square's top-left corner, the dark panel above it.
    EXPECT_TRUE(near(pixelOf(file, 490, 168), 255, 255, 0));
    EXPECT_TRUE(near(pixelOf(file, 490, 160), 25, 25, 51));
    remove(file.c_str());
  }
  size_t oks = 0;
  for (size_t at = text.find("message: export ok"); at != std::string::npos; at = text.find("message: export ok", at + 1))
    oks++;
  EXPECT_EQ(oks, 4u) << text;
}

}  // namespace
