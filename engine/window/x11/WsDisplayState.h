#ifndef WSDISPLAYSTATE_H
#define WSDISPLAYSTATE_H

// What the X server shows and how: the screen's size, each CRTC's mode,
// place, rotation and outputs, and its gamma tables. Taken before the game
// changes anything, so it can be put back however the game ends: by the
// game itself, by the guardian process beside it, or by the next start
// after both died (from a record in the user's runtime folder).
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace ws {

struct CrtcState {
  RRCrtc crtc = 0;
  RRMode mode = 0;
  int x = 0, y = 0;
  Rotation rotation = RR_Rotate_0;
  std::vector<RROutput> outputs;
  std::vector<unsigned short> gamma[3];  // empty when the CRTC has none
};

struct DisplayState {
  int width = 0, height = 0, widthMM = 0, heightMM = 0;
  std::vector<CrtcState> crtcs;
};

// RandR 1.2 or later on this connection (CRTCs came with it).
bool hasCrtcs(Display *display);
bool captureDisplayState(Display *display, DisplayState *state);
// Puts the screen size and every CRTC's configuration back where they
// differ, then the gamma tables. Errors from a CRTC that went away are
// ignored; true when the server took the requests.
bool applyDisplayState(Display *display, const DisplayState &state);
// Whether the server shows that state now: screen size, configurations and
// tables.
bool displayStateHolds(Display *display, const DisplayState &state);

}  // namespace ws

#endif
