// Screen capture and picture export: a live scene (the background and a
// bouncing ball) is grabbed from the back buffer, and the grab is drawn
// shrunk and turning in a yellow frame beside it, like any other picture.
// Saving writes the frame being drawn as BMP, JPEG, TGA and PNG next to the
// program and prints the paths; the engine's messages are printed too.
//   G        grab the scene again
//   S        save the frame in the four formats
//   Escape   quit
// The keys and the last save's result are shown on screen.
// Usage: screen_capture [--frames N] [--save-at K]
//   N frames, then quit by itself; K: save on frame K as if S were pressed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KFont.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "KVyk.h"

namespace {

// Message boxes would stop the program four times a save: they are printed.
void printMessage(const char *text1, const char *text2) { printf("message: %s %s\n", text1, text2); }

// The folder the program itself lies in, with a trailing slash.
std::string programFolder() {
  KMiscTools::initMiscTools();
  if (!KMiscTools::currentAppPath[0]) return "./";
  return std::string(KMiscTools::currentAppPath) + "/";
}

}  // namespace

int main(int argc, char **argv) {
  long frames = -1, saveAt = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!strcmp(argv[i], "--frames")) frames = atol(argv[i + 1]);
    if (!strcmp(argv[i], "--save-at")) saveAt = atol(argv[i + 1]);
  }

  // ---- initialise ----------------------------------------------------------
  KMiscTools::setMessageSink(printMessage);
  KWindow *window = KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "Screen capture")) return 1;
  window->setMaxFrameRate(60);
  KGraphic *background = KVyk::createKGraphic();
  KGraphic *sprites = KVyk::createKGraphic();
  KGraphic *grab = KVyk::createKGraphic();
  background->loadPicture(QUARVEL_DATA_DIR "/background2.tga", true, true);
  sprites->loadPicture(QUARVEL_DATA_DIR "/sprites.tga", true, true);
  KFont *font = new KFont();
  const std::string folder = programFolder();
  const char *names[4] = {"screen_capture.bmp", "screen_capture.jpg", "screen_capture.tga", "screen_capture.png"};

  float ballX = 100, ballY = 300, dx = 3.0f, dy = -2.5f, angle = 0;
  bool grabWanted = true;
  int savedFiles = -1;  // of the last save; none yet

  for (long frame = 0; !window->isQuit() && frame != frames; frame++) {
    // ---- update --------------------------------------------------------------
    if (KInput::wasPressed(K_ESCAPE)) break;
    if (KInput::wasPressed(K_G)) grabWanted = true;
    bool saveWanted = KInput::wasPressed(K_S) || frame == saveAt;
    ballX += dx;
    ballY += dy;
    if (ballX < 0 || ballX > 484 - 17) dx = -dx;
    if (ballY < 0 || ballY > 480 - 14) dy = -dy;
    angle += 1.0f;

    // ---- draw ----------------------------------------------------------------
    window->setWorldView(0, 0, 0, 1, true);
    background->blitRect(0, 0, 484, 457, 0, 0, false, false);
    sprites->blitAlphaRect(205, 132, 222, 146, (short)ballX, (short)ballY, false, false);
    // The scene alone is grabbed, before the inset is drawn over it.
    if (grabWanted) {
      grab->freePicture();
      grab->grabBackBuffer();
      grabWanted = false;
    }
    // The grab, shrunk, turning on a yellow square at the right.
    grab->drawRect(484, 0, 640, 480, 0.1f, 0.1f, 0.2f, 1);
    grab->drawRect(487, 165, 637, 315, 1, 1, 0, 1);
    grab->blitRectFx(0, 0, 640, 480, 562 - 320, 240 - 240, angle, 0.18f, false, false);
    font->drawString("G: grab again\nS: save 4 files\nEscape: quit", 492, 20, 1, 1, 1, 1, 1);
    if (savedFiles >= 0) {
      char result[32];
      snprintf(result, sizeof result, "saved %d of 4", savedFiles);
      font->drawString(result, 492, 340, 1, 1, 1, 0, 1);
    }
    if (saveWanted) {
      savedFiles = 0;
      for (long format = 0; format < 4; format++) {
        std::string path = folder + names[format];
        bool saved = grab->saveBackBuffer(path.c_str(), format, 0, 0);
        if (saved) savedFiles++;
        printf("%s %s\n", saved ? "saved" : "could not save", path.c_str());
      }
      fflush(stdout);
    }
    window->flipBackBuffer(false, true);
  }

  // ---- release ---------------------------------------------------------------
  delete font;
  delete grab;
  delete sprites;
  delete background;
  delete window;
  KMiscTools::setMessageSink(nullptr);
  return 0;
}
