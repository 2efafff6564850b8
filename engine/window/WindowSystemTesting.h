#ifndef WINDOWSYSTEMTESTING_H
#define WINDOWSYSTEMTESTING_H

// What tests and developer tools may reach inside the window-system layer:
// scripted input, scripted displays and a few counters. Engine code never
// includes this header.
#include <cstdint>

#include "WindowSystem.h"

namespace ws {

// A scripted input source replaces the live key map, pointer and button,
// so tests and tools drive the engine without a person.
struct ScriptedInput {
  uint8_t keyMap[16];
  int pointerX, pointerY;  // in the current port
  bool button;
};
// Null returns to live input.
void setScriptedInput(ScriptedInput *input);
ScriptedInput *scriptedInput();

// Counts of calls that reached the pointer: tests check the balance.
struct CursorCalls {
  int displayShow, displayHide, show, hide;
};
CursorCalls cursorCalls();
// Whether the pointer is visible after all nesting.
bool cursorVisible();

// A display whose modes the test decides: for the game's size at a rate
// (0: any), whether the display lists that mode and whether switching to
// it works. A mode that switches is shown by the covering window, since the
// test display cannot really change. Null returns to the real display.
enum ScriptedMode { kModeAbsent, kModeSwitches, kModeSwitchFails };
typedef ScriptedMode (*DisplayModeScript)(int width, int height, int refreshHz);
void setDisplayModeScript(DisplayModeScript script);
// Full-screen attach attempts so far.
int fullScreenAttempts();
// Whether the full screen in force is the covering window (not a real mode).
bool fullScreenCovers();

// Pretends the desktop has no CRTC gamma tables, so the fallback on the
// desktop's gamma ramp is used.
void setCrtcGammaDisabled(bool disabled);

// The process id of the guardian that restores the display should this
// process die; 0 when none is running.
int displayGuardPid();

// The platform's own number for a window, as its events carry it.
uint32_t platformWindowId(WsWindow *window);

}  // namespace ws

#endif
