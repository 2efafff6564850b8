// Full screen on the test display, of any size, and on displays whose
// modes the test scripts: the refresh-rate search,
// switching modes, minimise and restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "graphics/KGraphicGL.h"
#include "support/ScreenShot.h"
#include "support/TestWindow.h"
#include "window/KWindowGL.h"
#include "window/WindowSystemTesting.h"

namespace {

using RGB = std::array<uint8_t, 3>;

std::set<int> gAccepted;
std::vector<int> gAsked;
ws::ScriptedMode scriptedDisplay(int w, int h, int rate) {
  gAsked.push_back(rate);
  return w == 640 && h == 480 && gAccepted.count(rate) > 0 ? ws::kModeSwitches : ws::kModeAbsent;
}
// Lists 640 by 480 at every rate, and refuses every switch to it.
ws::ScriptedMode refusingDisplay(int w, int h, int rate) {
  gAsked.push_back(rate);
  return w == 640 && h == 480 ? ws::kModeSwitchFails : ws::kModeAbsent;
}

struct ScriptedDisplay {
  explicit ScriptedDisplay(std::set<int> accepted, ws::DisplayModeScript script = scriptedDisplay) {
    gAccepted = accepted;
    gAsked.clear();
    ws::setDisplayModeScript(script);
  }
  ~ScriptedDisplay() { ws::setDisplayModeScript(nullptr); }
};

// Where the covering full screen puts the 640 by 480 picture: centred at
// the largest whole scale that fits the display.
struct Covering {
  int scale = 1, left = 0, top = 0;
  Covering() {
    int w = 640, h = 480;
    ws::displayBounds(&w, &h);
    scale = std::max(1, std::min(w / 640, h / 480));
    left = (w - 640 * scale) / 2;
    top = (h - 480 * scale) / 2;
  }
};

// A display with no 640 by 480 mode at all.
ws::ScriptedMode noGameMode(int, int, int) { return ws::kModeAbsent; }

KWindowGL *openFullScreen(const char *title = "Quarvel") {
  KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  EXPECT_TRUE(w->createGameWindow(640, 480, 16, false, title));
  return w;
}

// Colour of a pixel of the 640 by 480 frame being drawn, y from the top,
// in a window or in full screen alike.
std::array<uint8_t, 4> framePixel(int x, int y) {
  std::array<uint8_t, 4> p{};
  glFinish();
  glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

TEST(FullScreen, RefreshRateSearchEndsWhereTheDisplayAgrees) {
  const struct {
    std::set<int> accepted;
    int rate;
    int attempts;  // 75 down to 0 is 76 tries, 75 up to 199 is 125 more
  } cases[] = {
      {{75}, 75, 1},
      {{60, 85}, 60, 16},
      {{85}, 85, 76 + 11},
      {{0}, 0, 76 + 125 + 1},
      {{}, 0, 76 + 125 + 1},
  };
  for (auto &c : cases) {
    ScriptedDisplay display(c.accepted);
    KWindowGL *w = openFullScreen();
    EXPECT_EQ(w->_fullScreenFrequency, c.rate);
    EXPECT_EQ((int)gAsked.size(), c.attempts) << "ending at " << c.rate;
    delete w;
  }
}

TEST(FullScreen, CoversTheDisplayWithThePictureCentredOnBlackWhenNoModeSwitches) {
  // The test display offers no 640 by 480 mode; a display that lists the
  // mode but refuses the switch must end the same way, not in a small
  // window at the corner.
  for (bool refusing : {false, true}) {
    ScriptedDisplay *display = new ScriptedDisplay({}, refusing ? refusingDisplay : noGameMode);
    const Covering at;
    int before = ws::fullScreenAttempts();
    KWindowGL *w = openFullScreen();
    // Every rate above 0 fails, both sweeps run.
    EXPECT_EQ(w->_fullScreenFrequency, 0);
    EXPECT_EQ(ws::fullScreenAttempts() - before, 76 + 125 + 1);
    EXPECT_TRUE(ws::fullScreenCovers());
    EXPECT_EQ(w->getWindowHandle(), nullptr);

    w->setClearColor(1, 0, 0, 1);
    w->setWorldView(0, 0, 0, 1, true);
    EXPECT_EQ(framePixel(0, 0)[0], 255);  // the game draws into its own 640 by 480
    w->flipBackBuffer(true, true);
    const RGB red{255, 0, 0}, black{0, 0, 0};
    ScreenShot shot;
    const int l = at.left, t = at.top, r = at.left + 640 * at.scale - 1, b = at.top + 480 * at.scale - 1;
    ASSERT_TRUE(shot.grabUntil([&](const ScreenShot &s) { return s.at(l, t) == red; })) << refusing;
    EXPECT_EQ(shot.at(r, b), red);
    EXPECT_EQ(shot.at(l - 1, t), black);
    EXPECT_EQ(shot.at(l, t - 1), black);
    EXPECT_EQ(shot.at(r + 1, b), black);
    EXPECT_EQ(shot.at(r, b + 1), black);
    EXPECT_EQ(shot.at(5, 5), black);
    delete w;
    delete display;
  }
}

TEST(FullScreen, PointerPositionsCountInTheGamesPicture) {
  ScriptedDisplay display({}, noGameMode);
  const Covering at;
  KWindowGL *w = openFullScreen();
  // Display positions: the picture's centre and corners, and the display's
  // corners, off the picture wherever there is room (left of and above it
  // they count negative, floored).
  const int l = at.left, t = at.top, s = at.scale;
  int dw = 0, dh = 0;
  ASSERT_TRUE(ws::displayBounds(&dw, &dh));
  auto floorDiv = [](int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); };
  const struct {
    int sx, sy, x, y;
  } cases[] = {{l + 320 * s, t + 240 * s, 320, 240},
               {l, t, 0, 0},
               {l + 640 * s - 1, t + 480 * s - 1, 639, 479},
               {0, 0, floorDiv(-l, s), floorDiv(-t, s)},
               {dw - 1, dh - 1, floorDiv(dw - 1 - l, s), floorDiv(dh - 1 - t, s)}};
  for (auto &c : cases) {
    char cmd[64];
    snprintf(cmd, sizeof cmd, "xdotool mousemove %d %d", c.sx, c.sy);
    ASSERT_EQ(system(cmd), 0);
    EXPECT_EQ(KInput::getMouseX(), c.x) << c.sx << "," << c.sy;
    EXPECT_EQ(KInput::getMouseY(), c.y) << c.sx << "," << c.sy;
  }
  delete w;
}

TEST(ToggleFullScreen, SwitchesOnceAndBackWithoutReloadingPictures) {
  ScriptedDisplay display({}, noGameMode);
  KWindowGL *w = openFullScreen("FS Title");
  KGraphic *pic = KVyk::createKGraphic();
  uint32_t pixels[4];
  const uint8_t bytes[16] = {10, 200, 30, 255, 10, 200, 30, 255, 10, 200, 30, 255, 10, 200, 30, 255};
  memcpy(pixels, bytes, 16);
  ASSERT_TRUE(pic->makePictureFromArray(pixels, 2, 2, true));

  w->setWorldView(0, 0, 0, 1, true);
  pic->blitRect(0, 0, 2, 2, 7, 9, false, false);
  std::array<uint8_t, 4> inFullScreen = framePixel(7, 9);
  EXPECT_EQ(inFullScreen[1], 200);

  // Leaving full screen makes the window, centred, with the creation title.
  w->setTitle("ignored");
  w->toggleFullScreen(false);
  ASSERT_NE(w->getWindowHandle(), nullptr);
  int left, top, width, height, dw = 0, dh = 0;
  ws::windowBounds(w->getWindowHandle(), &left, &top, &width, &height);
  ASSERT_TRUE(ws::displayBounds(&dw, &dh));
  EXPECT_EQ(left, (dw - 640) / 2);
  EXPECT_EQ(top, (dh - 480) / 2);
  EXPECT_EQ(width, 640);
  EXPECT_STREQ(w->_title, "FS Title");
  EXPECT_EQ(system("xdotool search --name '^FS Title$' >/dev/null"), 0);

  w->setWorldView(0, 0, 0, 1, true);
  pic->blitRect(0, 0, 2, 2, 7, 9, false, false);
  EXPECT_EQ(framePixel(7, 9), inFullScreen);

  int before = ws::fullScreenAttempts();
  w->toggleFullScreen(true);
  w->toggleFullScreen(true);
  EXPECT_EQ(ws::fullScreenAttempts() - before, 1);  // the context is reused at its rate
  EXPECT_EQ(w->_currentContext, w->_fullScreenContext);
  // The window stays behind the full screen without the keyboard, yet full
  // screen counts as focused and a flip never waits for the window.
  EXPECT_TRUE(w->hasFocus());
  w->flipBackBuffer(true, true);
  w->setWorldView(0, 0, 0, 1, true);
  pic->blitRect(0, 0, 2, 2, 7, 9, false, false);
  EXPECT_EQ(framePixel(7, 9), inFullScreen);
  delete pic;
  delete w;
}

TEST(ToggleFullScreen, MinimiseAndRestoreComeBackAtTheRecordedRate) {
  ScriptedDisplay display({60});
  KWindowGL *w = openFullScreen();
  ASSERT_EQ(w->_fullScreenFrequency, 60);
  gAsked.clear();
  w->minimize();
  w->restore();
  EXPECT_EQ(gAsked, std::vector<int>{60});
  delete w;
}

}  // namespace
