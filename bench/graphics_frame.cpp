// The game's busiest frame drawn 500 times: background, 32 full rows of
// bricks, ball, bat, panel, difficulty bar, two four-digit numbers and the
// logo. Prints milliseconds and texture binds per frame, beside an empty
// frame (clear and swap only).
#include <chrono>
#include <cstdio>

#include "BusiestFrame.h"
#include "KVyk.h"
#include "graphics/KGraphicGL.h"

namespace {

template <typename Frame>
double msPerFrame(KWindow *window, int frames, Frame frame) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; i++) {
    window->setWorldView(0, 0, 0, 1, true);
    frame();
    window->flipBackBuffer(false, true);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace

int main() {
  KWindow *window = KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "busiest frame")) return 1;
  window->setMaxFrameRate(0);  // measure drawing, not pacing

  {  // the pictures go before the window and its context
    BusiestFrame scene;
    if (!scene.load()) return 1;

    const int frames = 500;
    double empty = msPerFrame(window, frames, [] {});
    unsigned long bindsBefore = KGraphicGL::bindCount;
    double busiest = msPerFrame(window, frames, [&] { scene.draw(); });
    double binds = (double)(KGraphicGL::bindCount - bindsBefore) / frames;

    printf("busiest frame: %.3f ms per frame, %.2f texture binds per frame (%d frames)\n", busiest, binds, frames);
    printf("empty frame (clear and swap): %.3f ms per frame\n", empty);
  }
  delete window;
  return 0;
}
