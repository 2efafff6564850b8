// The live pointer and button, pointer visibility, and the scripted input
// that stands in for a person in tests and tools.
#include "WsInternal.h"

namespace ws {

namespace {
ScriptedInput *gScript = nullptr;
CursorCalls gCursorCalls = {0, 0, 0, 0};
int gDisplayCursorLevel = 0;  // 0 shown, below 0 hidden
int gCursorLevel = 0;

void applyCursor() {
  if (!videoAvailable()) return;
  SDL_ShowCursor((gDisplayCursorLevel >= 0 && gCursorLevel >= 0) ? SDL_ENABLE : SDL_DISABLE);
}
}  // namespace

void setScriptedInput(ScriptedInput *input) { gScript = input; }

ScriptedInput *scriptedInput() { return gScript; }

void readPointer(int *x, int *y) {
  if (gScript) {
    *x = gScript->pointerX;
    *y = gScript->pointerY;
    return;
  }
  *x = *y = 0;
  if (!videoAvailable()) return;
  // Positions count from the area the game draws in: the full screen's
  // window, else the current port. Asked relative to that window, never as
  // the display's position less the window's: a window manager's frame, a
  // compositor's placement (Wayland has no global position at all) would
  // shift every reading.
  const FullScreen &full = fullScreenState();
  SDL_Window *area = full.owner && full.window ? full.window : currentPort() ? currentPort()->sdl : nullptr;
  if (!area) {
    int gx, gy;
    bool down;
    if (!x11Pointer(&gx, &gy, &down)) SDL_GetGlobalMouseState(&gx, &gy);
    *x = gx;
    *y = gy;
    return;
  }
  int wx, wy;
  if (!x11WindowPointer(area, &wx, &wy)) {
    // SDL follows the pointer over its own windows from the desktop's
    // events; pumping brings those in without taking any off the queue.
    SDL_PumpEvents();
    SDL_GetMouseState(&wx, &wy);
  }
  // A picture shown scaled: positions count in its own pixels.
  if (pointerInPicture(area, wx, wy, x, y)) return;
  *x = wx;
  *y = wy;
}

bool primaryButtonDown() {
  if (gScript) return gScript->button;
  if (!videoAvailable()) return false;
  int x, y;
  bool down;
  if (x11Pointer(&x, &y, &down)) return down;
  return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
}

void initCursor() {
  gCursorLevel = 0;
  applyCursor();
}

void displayShowCursor() {
  gCursorCalls.displayShow++;
  if (gDisplayCursorLevel < 0) gDisplayCursorLevel++;
  applyCursor();
}

void displayHideCursor() {
  gCursorCalls.displayHide++;
  gDisplayCursorLevel--;
  applyCursor();
}

void showCursor() {
  gCursorCalls.show++;
  if (gCursorLevel < 0) gCursorLevel++;  // showing never goes above "shown"
  applyCursor();
}

void hideCursor() {
  gCursorCalls.hide++;
  gCursorLevel--;
  applyCursor();
}

CursorCalls cursorCalls() { return gCursorCalls; }

bool cursorVisible() { return gDisplayCursorLevel >= 0 && gCursorLevel >= 0; }

}  // namespace ws
