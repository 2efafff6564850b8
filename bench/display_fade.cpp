// How long the engine's fade-out lasts: the 1001 steps a full-screen game
// takes on entering full screen and on ending, timed with a steady clock.
// On a display with real tables (Xorg) that is the time of 1001 table
// updates; where the fade is drawn in the frame (Wayland, XWayland) it
// should come out the same.
#include <chrono>
#include <cstdio>

#include "window/KWindowGL.h"
#include "KVyk.h"

int main() {
  KWindowGL *window = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, false, "fade")) {
    fprintf(stderr, "no full screen\n");
    return 1;
  }
  window->setClearColor(1, 1, 1, 1);
  window->setWorldView(0, 0, 0, 1, true);
  window->flipBackBuffer(false, true);
  auto start = std::chrono::steady_clock::now();
  for (float v = 1.0f; v >= 0.0f; v -= 0.001f) window->fadeToIntensity(v);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  window->fadeToIntensity(1.0f);
  delete window;
  printf("fade-out of 1001 steps: %.1f ms\n", ms);
  return 0;
}
