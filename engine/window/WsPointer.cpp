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
  int gx, gy;
  bool down;
  if (!x11Pointer(&gx, &gy, &down)) SDL_GetGlobalMouseState(&gx, &gy);
  // Full screen: positions count from the picture's corner, in its pixels.
  if (fullScreenPointer(gx, gy, x, y)) return;
  int ox = 0, oy = 0;
  if (WsWindow *port = currentPort()) SDL_GetWindowPosition(port->sdl, &ox, &oy);
  *x = gx - ox;
  *y = gy - oy;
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
