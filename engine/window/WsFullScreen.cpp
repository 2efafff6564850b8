// The full screen: a real display mode when the display offers the game's
// size at the asked rate and the switch works. Otherwise (most desktops
// today, compositors, and virtual displays), at "any rate", a borderless
// window covers the display and each frame, drawn offscreen at the game's
// size, is shown scaled and centred on black (WsFrame.cpp).
#include <cstdio>

#include "WsInternal.h"

namespace ws {

namespace {

FullScreen gFull;
bool gModeSwitched = false;
char gFullTitle[256] = "";
DisplayModeScript gModeScript = nullptr;
int gFullScreenAttempts = 0;
FullScreenError gLastError = kFullScreenRefused;

bool findMode(int width, int height, int refreshHz, SDL_DisplayMode *found) {
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; i++) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    if (m.w == width && m.h == height && (refreshHz == 0 || m.refresh_rate == refreshHz)) {
      *found = m;
      return true;
    }
  }
  return false;
}

// Puts the full-screen window up for the context: switched to `mode`, or
// covering the display when mode is null. False (and nothing left up) when
// the display refuses the switch.
bool attach(Context *context, int width, int height, const SDL_DisplayMode *mode) {
  if (gFull.owner && gFull.owner != context) leaveFullScreen();
  if (!gFull.window) {
    gFull.window = SDL_CreateWindow(gFullTitle, 0, 0, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!gFull.window) return false;
  }
  gFull.owner = context;
  gFull.width = width;
  gFull.height = height;
  gFull.covering = mode == nullptr;
  if (mode) {
    guardDisplay();
    if (SDL_SetWindowDisplayMode(gFull.window, mode) != 0 ||
        SDL_SetWindowFullscreen(gFull.window, SDL_WINDOW_FULLSCREEN) != 0) {
      leaveFullScreen();
      return false;
    }
  } else if (compositorOwnsOutput()) {
    // Where a compositor owns the output, only it can give a window the
    // whole of it: a window placed and sized to the display is a request it
    // may tile, offset or shrink.
    if (SDL_SetWindowFullscreen(gFull.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      leaveFullScreen();
      return false;
    }
  } else {
    if (SDL_GetWindowFlags(gFull.window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(gFull.window, 0);
    int dw = width, dh = height;
    displayBounds(&dw, &dh);
    SDL_SetWindowPosition(gFull.window, 0, 0);
    SDL_SetWindowSize(gFull.window, dw, dh);
  }
  SDL_ShowWindow(gFull.window);
  SDL_RaiseWindow(gFull.window);
  SDL_SetWindowInputFocus(gFull.window);

  // A switch that left the drawable at another size did not take: the
  // picture would sit in a corner.
  int drawnWidth = 0, drawnHeight = 0;
  SDL_GL_GetDrawableSize(gFull.window, &drawnWidth, &drawnHeight);
  if (mode && (drawnWidth != width || drawnHeight != height)) {
    leaveFullScreen();
    return false;
  }
  if (currentContext() == context) makeCurrent(context);
  return true;
}

bool cover(Context *context, int width, int height) {
  // The covering window draws through an offscreen frame.
  if (!contextHasFramebuffers(context)) {
    gLastError = kFullScreenNoFramebuffers;
    return false;
  }
  return attach(context, width, height, nullptr);
}

}  // namespace

const FullScreen &fullScreenState() { return gFull; }

void leaveFullScreen() {
  Context *owner = gFull.owner;
  if (!gFull.window) return;
  gFull.owner = nullptr;
  gModeSwitched = false;
  SDL_Window *window = gFull.window;
  gFull.window = nullptr;
  // The owner, when current, goes back to drawing where it would without
  // the full screen, and into its own buffers.
  if (owner && currentContext() == owner) makeCurrent(owner);
  SDL_SetWindowFullscreen(window, 0);
  SDL_DestroyWindow(window);
}

void setFullScreenTitle(const char *title) {
  snprintf(gFullTitle, sizeof gFullTitle, "%s", title);
  if (gFull.window) SDL_SetWindowTitle(gFull.window, gFullTitle);
}

bool setFullScreen(Context *context, int width, int height, int refreshHz) {
  gFullScreenAttempts++;
  gLastError = kFullScreenRefused;
  if (!context || !videoAvailable() || width <= 0 || height <= 0) return false;

  if (gModeScript) {
    // The test display cannot change modes: a mode that switches is shown
    // by the covering window.
    ScriptedMode m = gModeScript(width, height, refreshHz);
    if (m == kModeSwitches && cover(context, width, height)) {
      gModeSwitched = true;
      return true;
    }
  } else if (!compositorOwnsOutput()) {
    // A compositor's modes are emulated by scaling: taking one would
    // stretch the 4:3 picture over the whole output.
    SDL_DisplayMode mode;
    if (findMode(width, height, refreshHz, &mode) && attach(context, width, height, &mode)) {
      gModeSwitched = true;
      return true;
    }
  }
  // A mode the display lacks or refused is a failed attempt, except at any
  // rate, where covering the display serves.
  if (refreshHz != 0) return false;
  if (!cover(context, width, height)) return false;
  gModeSwitched = false;
  return true;
}

FullScreenError lastFullScreenError() { return gLastError; }

void setDisplayModeScript(DisplayModeScript script) { gModeScript = script; }

int fullScreenAttempts() { return gFullScreenAttempts; }

bool fullScreenCovers() { return gFull.owner && !gModeSwitched; }

}  // namespace ws
