// Waits measured by the kernel's account of the waiting thread's CPU time:
// the frame limiter sleeps through most of a frame without ever ending it
// early, and the waits for the player (a background window, a key still
// held on the X server's keyboard) sleep until the desktop sends something.
// A spinning wait uses the whole of its time, or at least the share the
// scheduler gives it beside other busy programs; these waits use a sliver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "KInput.h"
#include "support/TestWindow.h"
#include "window/KWindowGL.h"
#include "window/WindowSystemTesting.h"

namespace {

double threadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs `wait` and answers the share of its time the thread was on a CPU.
template <typename Wait>
double busyShare(Wait wait) {
  double cpu = threadCpuMs();
  auto start = std::chrono::steady_clock::now();
  wait();
  double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return (threadCpuMs() - cpu) / wall;
}

struct WaitsTest : ::testing::Test {
  TestWindow t{64, 64};
  void SetUp() override {
    ASSERT_TRUE(t.opened);
    for (int i = 0; i < 200 && !t.window->hasFocus(); i++) t.window->processEvents();
    ASSERT_TRUE(t.window->hasFocus());
  }
};

TEST_F(WaitsTest, PacedFlipsSleepYetNeverEndAFrameEarly) {
  t.window->setMaxFrameRate(75);
  t.window->flipBackBuffer(false, true);
  uint32_t last = KWindowGL::_lastFlipTime;
  int early = 0;
  double share = busyShare([&] {
    for (int i = 0; i < 60; i++) {
      t.window->flipBackBuffer(false, true);
      if (KWindowGL::_lastFlipTime - last < 13) early++;
      last = KWindowGL::_lastFlipTime;
    }
  });
  EXPECT_EQ(early, 0);
  EXPECT_LT(share, 0.5);
}

TEST_F(WaitsTest, ABackgroundWindowSleepsUntilTheCloseBox) {
  WsWindow *other = ws::createWindow(0, 0, 32, 32, true, true);
  ws::showWindow(other);
  ws::raiseWindow(other);
  for (int i = 0; i < 200 && t.window->hasFocus(); i++) t.window->processEvents();
  ASSERT_FALSE(t.window->hasFocus());
  Uint32 id = ws::platformWindowId(t.window->getWindowHandle());
  std::thread closer([id] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    SDL_Event close;
    memset(&close, 0, sizeof close);
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = id;
    SDL_PushEvent(&close);
  });
  double share = busyShare([&] { t.window->flipBackBuffer(true, true); });
  closer.join();
  EXPECT_TRUE(t.window->isQuit());
  EXPECT_LT(share, 0.1);
  ws::destroyWindow(other);
}

TEST_F(WaitsTest, WaitForKeyReleaseSleepsWhileTheKeyIsHeld) {
  // However the test ends, the X server's space bar is let go.
  struct LetGo {
    ~LetGo() { (void)!system("xdotool keyup space"); }
  } letGo;
  ASSERT_EQ(system("xdotool keydown space"), 0);
  for (int i = 0; i < 2000 && !KInput::isPressed(K_SPACE); i++) SDL_Delay(1);
  ASSERT_TRUE(KInput::isPressed(K_SPACE));
  std::thread releaser([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(system("xdotool keyup space"), 0);
  });
  double share = busyShare([] { KInput::waitForKeyRelease(K_SPACE); });
  releaser.join();
  EXPECT_FALSE(KInput::isPressed(K_SPACE));
  EXPECT_LT(share, 0.1);
}

}  // namespace
