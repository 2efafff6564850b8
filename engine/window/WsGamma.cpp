// The display's transfer tables: the CRTC tables where the X server has
// them, SDL's gamma ramp elsewhere (other platforms). Where a compositor
// owns the output (Wayland, XWayland) there are none to set or see: SDL's
// ramp fails there, and XWayland's CRTC tables read as zeros and take
// writes that change nothing on screen.
#include <algorithm>

#include <cstring>

#include "AppServices.h"
#include "WsInternal.h"

namespace ws {

namespace {
bool gCrtcDisabled = false;
// The tables last read, and whether the display shows others now.
float gFound[3][256];
bool gHaveFound = false, gChanged = false;

// A failure message shown during a fade to black could not be read.
void restoreBeforeAlert() {
  if (gChanged && gHaveFound) writeGammaTables(gFound[0], gFound[1], gFound[2]);
}

// SDL applies a window's ramp while that window has the keyboard, so the
// ramp goes on every window the game may be looking through.
std::vector<SDL_Window *> rampWindows() {
  std::vector<SDL_Window *> windows;
  if (hostWindow()) windows.push_back(hostWindow());
  if (WsWindow *front = frontWindow()) windows.push_back(front->sdl);
  if (fullScreenState().window) windows.push_back(fullScreenState().window);
  return windows;
}
}  // namespace

void setCrtcGammaDisabled(bool disabled) { gCrtcDisabled = disabled; }

namespace {
bool readTables(float red[256], float green[256], float blue[256]) {
  const bool tables = !compositorOwnsOutput();
  if (tables && !gCrtcDisabled && crtcGammaRead(red, green, blue)) return true;
  Uint16 r[256], g[256], b[256];
  bool ok = tables && hostWindow() && SDL_GetWindowGammaRamp(hostWindow(), r, g, b) == 0;
  for (int i = 0; i < 256; i++) {
    red[i] = ok ? r[i] / 65535.0f : i / 255.0f;
    green[i] = ok ? g[i] / 65535.0f : i / 255.0f;
    blue[i] = ok ? b[i] / 65535.0f : i / 255.0f;
  }
  return ok;
}
}  // namespace

bool readGammaTables(float red[256], float green[256], float blue[256]) {
  bool ok = readTables(red, green, blue);
  memcpy(gFound[0], red, sizeof gFound[0]);
  memcpy(gFound[1], green, sizeof gFound[1]);
  memcpy(gFound[2], blue, sizeof gFound[2]);
  gHaveFound = true;
  gChanged = false;
  return ok;
}

bool writeGammaTables(const float red[256], const float green[256], const float blue[256]) {
  if (gHaveFound) {
    gChanged = memcmp(red, gFound[0], sizeof gFound[0]) != 0 || memcmp(green, gFound[1], sizeof gFound[1]) != 0 ||
               memcmp(blue, gFound[2], sizeof gFound[2]) != 0;
    appsvc::setAlertPrelude(restoreBeforeAlert);
  }
  if (compositorOwnsOutput()) return false;
  if (!gCrtcDisabled && crtcGammaWrite(red, green, blue)) return true;
  Uint16 r[256], g[256], b[256];
  auto level = [](float v) { return (Uint16)(std::min(std::max(v, 0.0f), 1.0f) * 65535.0f + 0.5f); };
  for (int i = 0; i < 256; i++) {
    r[i] = level(red[i]);
    g[i] = level(green[i]);
    b[i] = level(blue[i]);
  }
  bool ok = false;
  for (SDL_Window *w : rampWindows()) ok = SDL_SetWindowGammaRamp(w, r, g, b) == 0 || ok;
  return ok;
}

bool gammaTablesChanged() { return gChanged; }

}  // namespace ws
