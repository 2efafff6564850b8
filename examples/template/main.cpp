// A complete small game on the Quarvel engine: a ball bounces around a
// window and clicks when it meets an edge; a bat follows the mouse.
//   mouse    move the bat
//   Space    play the sound (once per press)
//   Escape   quit (so do the close box and Super+Q)
// The bounces counted so far and the keys are shown on screen.
// Usage: mygame [--frames N]   (N frames, then quit by itself)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KAudio.h"
#include "KFont.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "KVyk.h"

// Where the engine's messages go: standard error instead of a dialog that
// waits for a click (leave this out to get the dialog).
static void printMessage(const char *text1, const char *text2) { fprintf(stderr, "mygame: %s %s\n", text1, text2); }

int main(int argc, char **argv) {
  // ---- initialise ----
  long frames = -1;
  if (argc == 3 && strcmp(argv[1], "--frames") == 0) frames = atol(argv[2]);

  // The name the window and the engine's messages carry.
  KMiscTools::setGameName("My game");
  KMiscTools::setMessageSink(printMessage);
  // Data files are looked up inside the package folder:
  // <folder of this program>/Contents/Resources/<name>.
  KMiscTools::setFileSource(true);

  KWindow *window = KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "My game")) {
    delete window;
    return 1;
  }
  window->setMaxFrameRate(60);
  window->setClearColor(0.1f, 0.1f, 0.3f, 1);

  // Pictures only after the window is open.
  KGraphic *ball = KVyk::createKGraphic();
  if (!ball->loadPicture(KMiscTools::makeFilePath("data/ball.png"), true, true)) {
    delete ball;  // the engine has told why, through printMessage
    delete window;
    return 1;
  }
  KAudio *bounce = new KAudio();
  if (!bounce->loadSample(KMiscTools::makeFilePath("data/bounce.wav"), 100, false, 2))
    fprintf(stderr, "mygame: %s\n", bounce->errorText());  // a game can go on without its sound

  KFont *font = new KFont();  // the engine's own font
  long bounces = 0;
  float x = 100, y = 100, dx = 3, dy = 2;
  const float size = ball->getWidth();

  for (long frame = 0; !window->isQuit() && frame != frames; frame++) {
    // ---- update ----
    x += dx;
    y += dy;
    if (x < 0 || x > 640 - size) {
      dx = -dx;
      bounces++;
      bounce->playSample();
    }
    if (y < 0 || y > 480 - size) {
      dy = -dy;
      bounces++;
      bounce->playSample();
    }
    // One sound per press, however long the key is held; a tap shorter than
    // a frame is not lost.
    if (KInput::wasPressed(K_SPACE)) bounce->playSample();
    if (KInput::wasPressed(K_ESCAPE)) window->terminate();
    int bat = KInput::getMouseX();

    // ---- draw ----
    window->setWorldView(0, 0, 0, 1, true);
    ball->blitAlphaRect(0, 0, size, size, (short)x, (short)y, false, false);
    ball->drawRect((float)bat - 40, 460, (float)bat + 40, 470, 1, 1, 1, 1);
    char score[32];
    snprintf(score, sizeof score, "BOUNCES %ld", bounces);
    font->drawString(score, 10, 10, 2, 1, 1, 1, 1);
    font->drawString("Mouse: bat   Space: sound   Escape: quit", 10, 440, 1, 0.8f, 0.8f, 1, 1);
    window->flipBackBuffer(false, true);
  }

  // ---- release: sounds, pictures and fonts before the window ----
  delete bounce;
  delete font;
  delete ball;
  delete window;
  return 0;
}
