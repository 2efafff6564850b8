// Display fades through the X server's CRTC gamma tables, read back over
// the test's own connection, and the in-frame gamma overlay (seen on the
// screen).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/KGraphicGL.h"
#include "support/CrtcTables.h"
#include "support/ScreenShot.h"
#include "support/TestWindow.h"
#include "window/KWindowGL.h"
#include "window/WindowSystemTesting.h"

namespace {

using RGB = std::array<uint8_t, 3>;
using Tables = std::vector<CrtcTable>;

// Warm tables with a curve, different per channel, as a night-light tool
// leaves them: a table put back from the wrong place shows.
Tables warmTables(Tables t) {
  for (CrtcTable &c : t) {
    size_t n = c.red.size();
    for (size_t j = 0; j < n; j++) {
      double v = 65535.0 * std::pow(j / (n - 1.0), 1.2);
      c.red[j] = (uint16_t)v;
      c.green[j] = (uint16_t)(v * 0.85);
      c.blue[j] = (uint16_t)(v * 0.6);
    }
  }
  return t;
}

// The display's tables before the game starts (set from outside, as with
// `xrandr --gamma`); the server's own come back afterwards.
struct StartingTables {
  Tables before, start;
  StartingTables() {
    before = readCrtcTables();
    start = warmTables(before);
    writeCrtcTables(start);
  }
  ~StartingTables() { writeCrtcTables(before); }
};

// Every entry of every table within one level of the start scaled by k.
::testing::AssertionResult scaledFrom(const Tables &start, double k) {
  Tables now = readCrtcTables();
  if (now.size() != start.size()) return ::testing::AssertionFailure() << "CRTC count changed";
  for (size_t c = 0; c < now.size(); c++) {
    const std::vector<uint16_t> *a[3] = {&now[c].red, &now[c].green, &now[c].blue};
    const std::vector<uint16_t> *b[3] = {&start[c].red, &start[c].green, &start[c].blue};
    for (int ch = 0; ch < 3; ch++)
      for (size_t j = 0; j < a[ch]->size(); j++)
        if (std::abs((*a[ch])[j] - (*b[ch])[j] * k) > 1.0)
          return ::testing::AssertionFailure() << "CRTC " << c << " channel " << ch << " entry " << j << ": "
                                               << (*a[ch])[j] << " for " << (*b[ch])[j] << " x " << k;
  }
  return ::testing::AssertionSuccess();
}

KWindowGL *openWindow(bool windowed) {
  KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  EXPECT_TRUE(w->createGameWindow(640, 480, 16, windowed, "fade"));
  return w;
}

TEST(DisplayFade, ScalesEveryCrtcTableFromTheOneFoundAtStart) {
  StartingTables tables;
  ASSERT_FALSE(tables.start.empty()) << "the X server offers no CRTC gamma tables";
  KWindowGL *w = openWindow(false);
  // Entering full screen faded out and came back at full brightness.
  EXPECT_EQ(readCrtcTables(), tables.start);
  w->fadeToIntensity(0.5f);
  EXPECT_TRUE(scaledFrom(tables.start, 0.5));
  for (float v = 1.0f; v >= 0.0f; v -= 0.001f) w->fadeToIntensity(v);
  EXPECT_TRUE(scaledFrom(tables.start, 0.0));
  w->fadeToIntensity(1.0f);
  EXPECT_EQ(readCrtcTables(), tables.start);
  delete w;
}

TEST(DisplayFade, TheEndPutsTheStartingTablesBackExactly) {
  for (bool windowed : {false, true}) {
    StartingTables tables;
    KWindowGL *w = openWindow(windowed);
    w->fadeToIntensity(0.3f);
    delete w;
    EXPECT_EQ(readCrtcTables(), tables.start) << (windowed ? "windowed" : "full screen");
  }
}

TEST(DisplayFade, WithoutCrtcTablesTheServersOwnAreLeftAlone) {
  StartingTables tables;
  ws::setCrtcGammaDisabled(true);
  KWindowGL *w = openWindow(false);
  w->fadeToIntensity(0.5f);
  EXPECT_EQ(readCrtcTables(), tables.start);
  delete w;
  EXPECT_EQ(readCrtcTables(), tables.start);
  ws::setCrtcGammaDisabled(false);
}

// Draws a frame half black, half white, flips it with the gamma given, and
// answers what the screen shows of each half.
std::pair<RGB, RGB> shownWithGamma(TestWindow &t, float gamma) {
  t.clear(0, 0, 0);
  KGraphic *g = KVyk::createKGraphic();
  g->drawRect(32, 0, 64, 64, 1, 1, 1, 1);
  delete g;
  t.window->setGamma(gamma);
  t.window->flipBackBuffer(false, true);
  int left, top, width, height;
  ws::windowBounds(t.window->getWindowHandle(), &left, &top, &width, &height);
  ScreenShot shot;
  // Wait for the white half to show.
  shot.grabUntil([&](const ScreenShot &s) { return s.at(left + 40, top + 10) == RGB{255, 255, 255}; });
  return {shot.at(left + 10, top + 10), shot.at(left + 40, top + 10)};
}

TEST(GammaOverlay, WashesTheFrameTowardsWhite) {
  TestWindow t(64, 64);
  const RGB white{255, 255, 255};
  const struct {
    float gamma;
    int grey;  // what black becomes
  } cases[] = {{1.0f, 0}, {2.0f, 0}, {0.75f, 64}, {0.0f, 255}, {-1.0f, 255}};
  for (auto &c : cases) {
    auto shown = shownWithGamma(t, c.gamma);
    EXPECT_NEAR(shown.first[0], c.grey, 1) << c.gamma;
    EXPECT_EQ(shown.first[0], shown.first[2]) << c.gamma;
    EXPECT_EQ(shown.second, white) << c.gamma;
  }
}

TEST(GammaOverlay, LeavesTexturingOffAndMakesTheNextPictureBindAgain) {
  TestWindow t(64, 64);
  KGraphic *pic = KVyk::createKGraphic();
  uint32_t pixels[4];
  memset(pixels, 0xFF, sizeof pixels);
  ASSERT_TRUE(pic->makePictureFromArray(pixels, 2, 2, true));
  t.clear(0, 0, 0);
  pic->blitRect(0, 0, 2, 2, 0, 0, false, false);
  unsigned long binds = KGraphicGL::bindCount;
  pic->blitRect(0, 0, 2, 2, 4, 0, false, false);
  EXPECT_EQ(KGraphicGL::bindCount, binds);  // same texture: no new bind

  t.window->setGamma(0.5f);
  t.window->flipBackBuffer(false, true);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  pic->blitRect(0, 0, 2, 2, 0, 0, false, false);
  EXPECT_EQ(KGraphicGL::bindCount, binds + 1);
  t.window->setGamma(1.0f);
  delete pic;
}

}  // namespace
