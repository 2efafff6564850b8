// A small program on the engine for the tests that kill one: it enters full
// screen at 640 by 480, says so on standard output, and then, as its
// argument asks, fades the display out and in without end ("fade"), shows
// frames until asked to quit ("frames"), or shows a few frames and ends
// cleanly ("clean"). With "message" it opens a small window instead and
// shows a message box; with "windowed" it shows frames in a window until
// asked to quit. Its global object counts its constructions in the file
// VICTIM_CONSTRUCTED names: a guardian process builds none.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KMiscTools.h"
#include "KVyk.h"
#include "window/KWindowGL.h"

struct Counted {
  Counted() {
    const char *log = getenv("VICTIM_CONSTRUCTED");
    if (FILE *f = log ? fopen(log, "a") : nullptr) {
      fputs("built\n", f);
      fclose(f);
    }
  }
} gCounted;

void showFrames(KWindowGL *window, int frames) {
  for (int i = 0; i != frames && !window->isQuit(); i++) {
    window->setDefaultWorldView();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->flipBackBuffer(false, true);
  }
}

int main(int argc, char **argv) {
  const char *what = argc > 1 ? argv[1] : "clean";
  KWindowGL *window = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  if (strcmp(what, "windowed") == 0) {
    if (!window->createGameWindow(640, 480, 16, true, "display victim")) return 1;
    puts("windowed");
    fflush(stdout);
    showFrames(window, -1);
    delete window;
    puts("ended");
    return 0;
  }
  if (strcmp(what, "message") == 0) {
    window->createGameWindow(64, 64, 16, true, "display victim");
    KMiscTools::messageBox("A message", "that waits for the player");
    delete window;
    puts("ended");
    return 0;
  }
  if (!window->createGameWindow(640, 480, 16, false, "display victim")) {
    puts("failed");
    return 1;
  }
  puts("fullscreen");
  fflush(stdout);
  if (strcmp(what, "fade") == 0) {
    puts("fading");
    fflush(stdout);
    for (;;) {
      for (float v = 1.0f; v >= 0.0f; v -= 0.001f) window->fadeToIntensity(v);
      for (float v = 0.0f; v <= 1.0f; v += 0.001f) window->fadeToIntensity(v);
    }
  }
  showFrames(window, strcmp(what, "frames") == 0 ? -1 : 10);
  delete window;
  puts("ended");
  return 0;
}
