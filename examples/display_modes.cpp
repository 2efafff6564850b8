// Window and full screen, display fades and the gamma overlay.
//   F        switch between the window and full screen (no picture reloaded)
//   D        fade the display out and back in
//   G        step the gamma overlay: 1.0, 0.75, 0.5, 0.25
//   Escape   quit
// The keys, the screen mode and the gamma are shown on screen.
// Usage: display_modes [--frames N]   (N frames, then quit by itself)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KFont.h"
#include "KInput.h"
#include "KVyk.h"
#include "KWindowGL.h"

int main(int argc, char **argv) {
  // ---- initialise ----
  long frames = -1;
  if (argc == 3 && strcmp(argv[1], "--frames") == 0) frames = atol(argv[2]);

  KWindowGL *window = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "Display modes")) return 1;
  window->setMaxFrameRate(75);
  window->setClearColor(0.05f, 0.07f, 0.15f, 1);

  KGraphic *sprites = KVyk::createKGraphic();
  sprites->loadPicture(QUARVEL_DATA_DIR "/sprites.tga", true, true);
  KFont *font = new KFont();

  const float gammas[] = {1.0f, 0.75f, 0.5f, 0.25f};
  int gammaIndex = 0;
  bool fullScreen = false;
  float x = 100, y = 100, dx = 2.5f, dy = 1.75f;

  for (long frame = 0; !window->isQuit() && frame != frames; frame++) {
    // ---- update: the logo bounces around the screen, the keys ----
    x += dx;
    y += dy;
    if (x < 0 || x > 640 - 289) dx = -dx;
    if (y < 0 || y > 400 - 88) dy = -dy;

    if (KInput::wasPressed(K_F)) {
      fullScreen = !fullScreen;
      window->toggleFullScreen(fullScreen);
    }
    if (KInput::wasPressed(K_D)) {
      for (float v = 1.0f; v >= 0.0f; v -= 0.01f) window->fadeToIntensity(v);
      window->fadeToIntensity(1.0f);
    }
    if (KInput::wasPressed(K_G)) {
      gammaIndex = (gammaIndex + 1) % 4;
      window->setGamma(gammas[gammaIndex]);
    }
    if (KInput::wasPressed(K_ESCAPE)) window->terminate();

    // ---- draw: the logo where it now stands; the bricks stand still ----
    window->setWorldView(0, 0, 0, 1, true);
    for (int k = 0; k < 9; k++) sprites->blitAlphaRect(0, 15 * k, 41, 15 * k + 15, 20 + 60 * k, 440, false, false);
    sprites->blitAlphaRect(0, 174, 289, 262, (short)x, (short)y, false, false);
    char state[64];
    snprintf(state, sizeof state, "%s   gamma %.2f", fullScreen ? "full screen" : "window", gammas[gammaIndex]);
    font->drawString(state, 8, 408, 1, 1, 0.85f, 0.4f, 1);
    font->drawString("F: full screen   D: fade   G: gamma   Escape: quit", 8, 420, 1, 1, 1, 1, 1);
    window->flipBackBuffer(true, true);
  }

  // ---- release ----
  delete font;
  delete sprites;
  delete window;
  return 0;
}
