// Covering the display draws through framebuffer objects: a context whose
// extension string lacks them must say so and fail the switch, not show
// nothing. Mesa reads its extension override once, before the first
// context, hence a program of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TestWindow.h"
#include "window/KWindowGL.h"
#include "window/WindowSystemTesting.h"

namespace {

struct HideFramebuffers {
  HideFramebuffers() {
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object", 1);
  }
} hideFramebuffers;

TEST(FullScreen, WithoutFramebufferObjectsSaysSoAndFails) {
  CapturedMessages messages;
  // A display without the game's mode, so it must be covered.
  ws::setDisplayModeScript([](int, int, int) { return ws::kModeAbsent; });
  KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  EXPECT_FALSE(w->createGameWindow(640, 480, 16, false, "Quarvel"));
  ws::setDisplayModeScript(nullptr);
  EXPECT_EQ(messages.list(), std::vector<std::string>{"Full screen needs OpenGL framebuffer objects|openGL error"});
  EXPECT_EQ(w->_fullScreenContext, nullptr);
  delete w;
  // A window needs none.
  TestWindow t(64, 64);
  EXPECT_TRUE(t.opened);
  const char *ext = (const char *)glGetString(GL_EXTENSIONS);
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(std::string(ext).find("GL_ARB_framebuffer_object"), std::string::npos) << "the override did not take";
  // Keeping the frame shown asks nothing that needs them either.
  while (glGetError() != GL_NO_ERROR) {
  }
  t.window->flipBackBuffer(false, true);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

}  // namespace
