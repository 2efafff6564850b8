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

  // Halfway down: about half as bright (the dimmed frame is shown again at
  // most every 13 ms, so the last one shown may be a few steps behind), the
  // bars still black.
  auto start = std::chrono::steady_clock::now();
  for (float v = 1.0f; v >= 0.5f; v -= 0.001f) ws::drawFade(w->_currentContext, v);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(shot.grabUntil([&](const ScreenShot &s) { return level(s) >= 125 && level(s) <= 175; })) << level(shot);
  EXPECT_EQ(shot.at(0, 0)[0], 0);
  // 500 of the 1001 steps take half a table fade's time (about 125 ms).
  EXPECT_GE(ms, 55);
  EXPECT_LT(ms, 2000);

  // Back to 1: the frames that follow brighten over the fade's length.
  ws::drawFade(w->_currentContext, 1.0f);
  w->setWorldView(0, 0, 0, 1, true);
  w->flipBackBuffer(false, false);
  ASSERT_TRUE(shot.grab());
  EXPECT_LT(level(shot), 255) << "the first frame after the jump is not dimmed";
  EXPECT_GE(level(shot), 120);
  usleep(200000);
  w->setWorldView(0, 0, 0, 1, true);
  w->flipBackBuffer(false, false);
  EXPECT_TRUE(shot.grabUntil([&](const ScreenShot &s) { return level(s) == 255; })) << level(shot);
  delete w;
  ws::setDisplayModeScript(nullptr);
}

}  // namespace
