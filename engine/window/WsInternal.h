#ifndef WSINTERNAL_H
#define WSINTERNAL_H

// What the layer's own files share; nothing outside the layer includes it.
#include <SDL.h>
#include <SDL_opengl.h>

#include <vector>

#include "WindowSystem.h"
#include "WindowSystemTesting.h"

struct WsWindow {
  SDL_Window *sdl;
};

namespace ws {

struct PixelFormat {
  bool doubleBuffer;
  bool fullScreen;
  int pixelSize;
};

enum { kIntervalUnset = -1 };

struct Context {
  SDL_GLContext gl;
  WsWindow *drawable;  // attached window, or null
  int swapInterval;    // kIntervalUnset until asked for
  // The drawable the context was last made current on: a new one gets the
  // swap interval again, and the first real one sets the viewport, as a
  // context made on it would have.
  SDL_Window *lastDrawable;
  bool viewportSet;
  // Framebuffer objects, asked of the context's extension string once.
  int framebuffers;  // -1 not asked yet, 0 absent, 1 present
  int pixelBuffers;  // pixel buffer objects, the same way
  // Where the picture is drawn while the context covers the display: an
  // offscreen frame of the game's size, shown centred at each swap.
  GLuint frame, frameColour;
  int frameWidth, frameHeight;
};

struct HandlerProc {
  HandlerFn fn;
};

struct Handler {
  WsWindow *target;  // null: the application
  HandlerProc *proc;
  std::vector<EventKind> kinds;
  void *userData;
};

// ---- start-up (WsVideo.cpp) ----
// The hidden window that contexts are made on and that stands in for "no
// drawable".
SDL_Window *hostWindow();

// ---- windows (WsWindows.cpp) ----
// The window the layer made with this platform number, or null.
WsWindow *windowForId(Uint32 id);
// The window last brought to the front, while it exists.
WsWindow *frontWindow();
// The window pointer positions are measured in, or null for the display.
WsWindow *currentPort();
// Drops the window's handlers (events.cpp) when it goes.
void forgetWindowHandlers(WsWindow *window);

// ---- event translation (WsEventTranslation.cpp) ----
// Turns the SDL event into the layer's, taking a text event that belongs
// to a key press off the queue with it.
void translateEvent(const SDL_Event &e, WsEvent *out);

// ---- contexts (WsContexts.cpp) ----
Context *currentContext();
// Where the context draws: the full screen, its window, or the host.
SDL_Window *drawableOf(Context *c);
// Whether the context's extension string offers framebuffer objects; asked
// with the context current, once.
bool contextHasFramebuffers(Context *c);
// Whether the current context c has pixel buffer objects (OpenGL 2.1 or the
// extension); asked once.
bool contextHasPixelBuffers(Context *c);

// ---- full screen (WsFullScreen.cpp) ----
struct FullScreen {
  SDL_Window *window = nullptr;
  Context *owner = nullptr;
  bool covering = false;
  int width = 0, height = 0;         // the game's picture
  int scale = 1, left = 0, top = 0;  // where it sits in the window, y down
  int windowWidth = 0, windowHeight = 0;
};
const FullScreen &fullScreenState();
void leaveFullScreen();
// In full screen, turns a position on the display into one in the game's
// picture; false when not in full screen.
bool fullScreenPointer(int displayX, int displayY, int *x, int *y);

// ---- the presented frame (WsPresentedFrame.cpp) ----
// Copies the frame about to be presented (the context must be current), and
// drops the copy of a context about to go.
void keepPresentedFrame(Context *context);
void forgetPresentedFrame(Context *context);

// ---- the covering full screen's offscreen frame (WsFrame.cpp) ----
// Binds the context's offscreen frame when it covers the display, the
// window's own buffer otherwise. The context is current.
void bindFrame(Context *c);
// Shows the offscreen frame centred on black and swaps.
void presentCovering(Context *c);

// ---- X server (x11/WsX11.cpp) ----
// The pointer on the whole display and the primary button, asked of the X
// server; false where the desktop is not X11.
bool x11Pointer(int *x, int *y, bool *primaryDown);
// Sleeps until the X server sends something (or Xlib holds events not yet
// taken), at most timeoutMs. False, at once, where there is no X server.
bool x11WaitForInput(int timeoutMs);

// ---- while the video side comes up (WsSessionBus.cpp) ----
// Where no session bus runs, none is started for the game while one lives.
class NoSessionBusAutolaunch {
 public:
  NoSessionBusAutolaunch();
  ~NoSessionBusAutolaunch();
  NoSessionBusAutolaunch(const NoSessionBusAutolaunch &) = delete;
  NoSessionBusAutolaunch &operator=(const NoSessionBusAutolaunch &) = delete;

 private:
  bool _set;
};

// ---- before opening an X display (x11/WsDisplayProbe.cpp) ----
// False only when the display named takes the connection but does not
// answer within the limit; refused, unknown or unnamed displays are left
// to the library to report.
bool x11DisplayAnswers(const char *name, int limitMs);

// ---- gamma (x11/WsGammaCrtc.cpp) ----
// The CRTC tables of the X screen, each scaled to 256 levels for reading.
// False where there are none (not X11, no RandR 1.2, no gamma size).
bool crtcGammaRead(float red[256], float green[256], float blue[256]);
bool crtcGammaWrite(const float red[256], const float green[256], const float blue[256]);

// ---- the display's guardian (x11/WsDisplayGuard.cpp) ----
// Before the first change of modes or tables: starts the guardian that puts
// them back should the game die. Once guarding, only keepDisplayGuarded.
void guardDisplay();
// A guardian that died is replaced (on every frame shown: a check without
// waiting); where none can run, the player is told once.
void keepDisplayGuarded();
// Before the video side comes up: puts back what a game that died with its
// guardian left recorded.
void recoverDisplay();

}  // namespace ws

#endif
