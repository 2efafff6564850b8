// Key and button edges as a player makes them: taps typed with xdotool on
// the X server between two frames are each seen in exactly one frame, even
// when the key is up again before the frame ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "KInput.h"
#include "support/TestWindow.h"
#include "window/WindowSystemTesting.h"

namespace {

class InputEdgesTest : public ::testing::Test {
protected:
  TestWindow t{64, 64};
  void SetUp() override {
    ASSERT_TRUE(t.opened);
    ws::setScriptedInput(nullptr);
    for (int i = 0; i < 200 && !t.window->hasFocus(); i++) t.window->processEvents();
    ASSERT_TRUE(t.window->hasFocus());
    // Whatever went before belongs to no frame of this test.
    t.window->flipBackBuffer(false, true);
    t.window->flipBackBuffer(false, true);
  }
};

TEST_F(InputEdgesTest, EveryTapBetweenTwoFramesIsSeenInOneFrame) {
  for (int tap = 0; tap < 5; tap++) {
    SCOPED_TRACE("tap " + std::to_string(tap + 1));
    // Down and up before the frame is presented: a look at isPressed now
    // would miss it.
    ASSERT_EQ(system("xdotool key space"), 0);
    t.window->flipBackBuffer(false, true);
    EXPECT_FALSE(KInput::isPressed(K_SPACE));
    EXPECT_TRUE(KInput::wasPressed(K_SPACE));
    EXPECT_TRUE(KInput::wasReleased(K_SPACE));
    EXPECT_FALSE(KInput::wasPressed(K_RETURN));
    t.window->flipBackBuffer(false, true);
    EXPECT_FALSE(KInput::wasPressed(K_SPACE));
    EXPECT_FALSE(KInput::wasReleased(K_SPACE));
  }
}

TEST_F(InputEdgesTest, AHeldKeyGoesDownOnceAndUpOnce) {
  ASSERT_EQ(system("xdotool keydown a"), 0);
  t.window->flipBackBuffer(false, true);
  EXPECT_TRUE(KInput::wasPressed(K_A));
  EXPECT_FALSE(KInput::wasReleased(K_A));
  // Held over several frames, with the desktop's key repeat running.
  for (int i = 0; i < 3; i++) {
    usleep(200000);
    t.window->flipBackBuffer(false, true);
    EXPECT_FALSE(KInput::wasPressed(K_A)) << i;
    EXPECT_TRUE(KInput::isPressed(K_A));
  }
  ASSERT_EQ(system("xdotool keyup a"), 0);
  t.window->flipBackBuffer(false, true);
  EXPECT_TRUE(KInput::wasReleased(K_A));
  EXPECT_FALSE(KInput::wasPressed(K_A));
}

TEST_F(InputEdgesTest, ButtonClicksAreNumberedAsTheEventsNumberThem) {
  ASSERT_EQ(system("xdotool mousemove --window $(xdotool search --name '^test$' | head -1) 20 20"), 0);
  const struct {
    const char *xdotoolButton;
    int button;
  } cases[] = {{"1", 1}, {"3", 2}, {"2", 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_EQ(system((std::string("xdotool click ") + c.xdotoolButton).c_str()), 0);
    t.window->flipBackBuffer(false, true);
    for (int b = 1; b <= 3; b++) {
      EXPECT_EQ(KInput::wasButtonPressed(b), b == c.button) << b;
      EXPECT_EQ(KInput::wasButtonReleased(b), b == c.button) << b;
    }
    t.window->flipBackBuffer(false, true);
    EXPECT_FALSE(KInput::wasButtonPressed(c.button));
  }
  for (int outside : {0, -1, 9}) EXPECT_FALSE(KInput::wasButtonPressed(outside));
  EXPECT_FALSE(KInput::wasPressed(K_NONE));
  EXPECT_FALSE(KInput::wasPressed((EKeyboardLayout)-3));
}

}  // namespace
