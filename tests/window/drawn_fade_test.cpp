// The fade drawn in the frame, where the display's tables cannot be set or
// seen: the picture on the screen (grabbed from the X server) dims by the
// fade's intensity and comes back, and a fade-out keeps its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "KVyk.h"
#include "support/ScreenShot.h"
#include "window/KWindowGL.h"
#include "window/WindowSystem.h"
#include "window/WindowSystemTesting.h"

namespace {

ws::ScriptedMode noGameMode(int, int, int) { return ws::kModeAbsent; }

TEST(DrawnFade, DimsThePictureOnScreenAndBringsItBackOverTheFadesLength) {
  // The covering full screen, which shows an offscreen frame that the fade
  // can show again, as on a compositor.
  ws::setDisplayModeScript(noGameMode);
  KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  ASSERT_TRUE(w->createGameWindow(640, 480, 32, false, "fade"));
  int dw = 0, dh = 0;
  ASSERT_TRUE(ws::displayBounds(&dw, &dh));
  const int cx = dw / 2, cy = dh / 2;  // the picture's middle
  auto level = [&](const ScreenShot &s) { return (int)s.at(cx, cy)[0]; };
  w->setClearColor(1, 1, 1, 1);
  w->setWorldView(0, 0, 0, 1, true);
  w->flipBackBuffer(false, false);
  ScreenShot shot;
  ASSERT_TRUE(shot.grabUntil([&](const ScreenShot &s) { return level(s) == 255; }));

  // Down to black: the picture goes, the bars stay black, and the steps
  // take a table fade's time (about 125 ms) however fast frames come.
  auto start = std::chrono::steady_clock::now();
  for (float v = 1.0f; v >= 0.0f; v -= 0.001f) ws::drawFade(w->_currentContext, v);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(shot.grabUntil([&](const ScreenShot &s) { return level(s) <= 3; })) << level(shot);
  EXPECT_EQ(shot.at(0, 0)[0], 0);
  EXPECT_GE(ms, 115);
  EXPECT_LT(ms, 2000);

  // Back to 1: the frames that follow brighten over the fade's length, from
  // black through grey to the whole picture.
  ws::drawFade(w->_currentContext, 1.0f);
  std::vector<int> levels;
  for (int i = 0; i < 3; i++) {
    w->setWorldView(0, 0, 0, 1, true);
    w->flipBackBuffer(false, false);
    // Each frame stays on the screen until the next.
    ScreenShot s1, s2;
    ASSERT_TRUE(s1.grab());
    usleep(20000);
    ASSERT_TRUE(s2.grab());
    levels.push_back(std::min(level(s1), level(s2)));
    usleep(i == 0 ? 40000 : 150000);
  }
  EXPECT_LE(levels[0], 60) << "the first frame after the jump";
  EXPECT_GT(levels[1], levels[0]);
  EXPECT_EQ(levels[2], 255);
  delete w;
  ws::setDisplayModeScript(nullptr);
}

}  // namespace
