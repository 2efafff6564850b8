// Grabs of the frame being drawn and of the frame on display, in both
// texture targets, in a window and in the covering full screen: the grab is
// drawn back and the frame read from the GL, and the frame on display is
// also checked against what the X server shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/PatternFrame.h"
#include "support/ScreenShot.h"
#include "support/TestWindow.h"
#include "window/KWindowGL.h"
#include "window/WindowSystem.h"

namespace {

// The grab drawn over a black frame at the place it was taken from.
std::vector<uint8_t> redrawn(KGraphicGL &grab) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  grab.blitRect(0, 0, 640, 480, 0, 0, false, false);
  return readFrame();
}

std::array<uint8_t, 3> at(const std::vector<uint8_t> &rgb, int x, int y) {
  const uint8_t *p = &rgb[((size_t)y * 640 + x) * 3];
  return {p[0], p[1], p[2]};
}

// Parameter: whether rectangle textures are offered.
class GrabTest : public ::testing::TestWithParam<bool> {
protected:
  TestWindow tw;
  void SetUp() override {
    ASSERT_TRUE(tw.opened);
    KWindowGL::hasRectangleText = GetParam();
  }
  void TearDown() override { KWindowGL::hasRectangleText = true; }
};

TEST_P(GrabTest, BackBufferGrabRedrawsTheFrameUprightAndInPlace) {
  ASSERT_TRUE(drawPatternFrame());
  const std::vector<uint8_t> frame = readFrame();
  for (auto p : {std::array<int, 2>{0, 0}, {639, 0}, {0, 479}, {639, 479}, {40, 40}, {300, 270}})
    ASSERT_EQ(at(frame, p[0], p[1]), patternColour(p[0], p[1])) << p[0] << "," << p[1];

  const long before = KGraphicGL::videoMemory;
  const int texW = GetParam() ? 640 : 1024, texH = GetParam() ? 480 : 1024;
  KGraphicGL grab;
  ASSERT_TRUE(grab.grabBackBuffer());
  EXPECT_EQ(KGraphicGL::_oldBindedText, -1);
  EXPECT_EQ(grab.textureTarget, GetParam() ? (GLenum)GL_TEXTURE_RECTANGLE_EXT : (GLenum)GL_TEXTURE_2D);
  EXPECT_EQ(grab.textureSize, 1024);
  EXPECT_EQ(grab.getWidth(), 640);
  EXPECT_EQ(grab.getHeight(), 480);
  EXPECT_EQ(grab.textureWidth, texW);
  EXPECT_EQ(grab.textureHeight, texH);
  EXPECT_EQ(KGraphicGL::videoMemory - before, (long)texW * texH * 4);  // the test window is 32 bits deep
  EXPECT_EQ(firstDifference(redrawn(grab), frame), "");

  // Grabbing again replaces the texture: it is counted once, and freed.
  ASSERT_TRUE(grab.grabBackBuffer());
  EXPECT_EQ(KGraphicGL::videoMemory - before, (long)texW * texH * 4);
  EXPECT_EQ(firstDifference(redrawn(grab), frame), "");
  grab.freePicture();
  EXPECT_EQ(KGraphicGL::videoMemory, before);
}

TEST_P(GrabTest, TextureRowsRunFromTheScreensTopAndNothingLiesBeyondIt) {
  // Something bright everywhere first, so stale texels would show.
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(drawPatternFrame());
  KGraphicGL grab;
  ASSERT_TRUE(grab.grabBackBuffer());
  const int texW = (int)grab.textureWidth, texH = (int)grab.textureHeight;
  std::vector<uint8_t> texels((size_t)texW * texH * 4);
  glBindTexture(grab.textureTarget, grab.texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(grab.textureTarget, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  KGraphicGL::_oldBindedText = -1;
  auto texel = [&](int x, int y) {
    const uint8_t *p = &texels[((size_t)y * texW + x) * 4];
    return std::array<uint8_t, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(texel(0, 0), patternColour(0, 0));
  EXPECT_EQ(texel(639, 0), patternColour(639, 0));
  EXPECT_EQ(texel(5, 479), patternColour(5, 479));
  const std::array<uint8_t, 3> zero{0, 0, 0};
  int stale = 0;
  for (int y = 0; y < texH; y++)
    for (int x = 0; x < texW; x++)
      if ((x >= 640 || y >= 480) && texel(x, y) != zero) stale++;
  EXPECT_EQ(stale, 0);
}

TEST(GrabWithoutAScreen, AnswersFalseAndLeavesThePictureAsItWas) {
  TestWindow tw;
  ASSERT_TRUE(tw.opened);
  KGraphicGL pic;
  const short width = KGraphicGL::screenWidth;
  const long before = KGraphicGL::videoMemory;
  const std::string path = std::string(::testing::TempDir()) + "no-screen.png";
  remove(path.c_str());
  KGraphicGL::screenWidth = 0;  // as before any window told its size
  EXPECT_FALSE(pic.grabBackBuffer());
  EXPECT_FALSE(pic.grabFrontBuffer());
  EXPECT_FALSE(pic.saveBackBuffer(path.c_str(), 3, 0, 0));
  KGraphicGL::screenWidth = width;
  EXPECT_EQ(pic.getWidth(), 0);
  EXPECT_EQ(KGraphicGL::videoMemory, before);
  EXPECT_NE(access(path.c_str(), F_OK), 0);  // no file made
}

INSTANTIATE_TEST_SUITE_P(BothTargets, GrabTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "Rectangle" : "Texture2D"; });

// The X server's picture of the 640 by 480 drawing area at (left, top),
// each pixel shown `scale` times over, equals `frame`, once it has got there.
bool screenShows(int left, int top, int scale, const std::vector<uint8_t> &frame) {
  ScreenShot shot;
  return shot.grabUntil([&](const ScreenShot &s) {
    if (s.width < left + 640 * scale || s.height < top + 480 * scale) return false;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++)
        if (s.at(left + x * scale, top + y * scale) != at(frame, x, y)) return false;
    return true;
  });
}

// Errors the GL holds now, as a list; empty when none.
std::string pendingErrors() {
  std::string errors;
  for (GLenum e; (e = glGetError()) != GL_NO_ERROR;) errors += std::to_string(e) + " ";
  return errors;
}

TEST(GrabFront, GivesTheFrameLastShownInAWindowAndInTheCoveringFullScreen) {
  for (bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "window");
    KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
    ASSERT_TRUE(w->createGameWindow(640, 480, 32, !fullScreen, "grab"));
    w->setWorldView(0, 0, 0, 1, true);
    ASSERT_TRUE(drawPatternFrame());
    const std::vector<uint8_t> shown = readFrame();
    pendingErrors();
    // Keeping a copy of the frame shown leaves no error behind.
    w->flipBackBuffer(false, true);
    EXPECT_EQ(pendingErrors(), "");
    // The test display has no 640 by 480 mode: full screen stands centred
    // at the largest whole scale that fits.
    int left = 0, top = 0, width = 0, height = 0, scale = 1;
    if (fullScreen) {
      ASSERT_TRUE(ws::displayBounds(&width, &height));
      scale = std::max(1, std::min(width / 640, height / 480));
      left = (width - 640 * scale) / 2;
      top = (height - 480 * scale) / 2;
    } else {
      ws::windowBounds(w->getWindowHandle(), &left, &top, &width, &height);
    }
    EXPECT_TRUE(screenShows(left, top, scale, shown));

    // The next frame is being drawn, and differs everywhere.
    ASSERT_TRUE(drawPatternFrame(1));
    KGraphicGL back;
    ASSERT_TRUE(back.grabBackBuffer());
    EXPECT_EQ(pendingErrors(), "");
    back.freePicture();
    ASSERT_TRUE(drawPatternFrame(1));
    KGraphicGL grab;
    ASSERT_TRUE(grab.grabFrontBuffer());
    EXPECT_EQ(pendingErrors(), "");
    EXPECT_EQ(grab.getWidth(), 640);
    EXPECT_EQ(grab.getHeight(), 480);
    if (!fullScreen) {
      GLint readBuffer = 0;
      glGetIntegerv(GL_READ_BUFFER, &readBuffer);
      EXPECT_EQ(readBuffer, GL_BACK);
    }
    EXPECT_EQ(firstDifference(redrawn(grab), shown), "");
    grab.freePicture();
    delete w;
  }
}

}  // namespace
