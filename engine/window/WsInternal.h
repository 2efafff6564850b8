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
  int width, height;  // the content size it was made at: the game's picture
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

// ---- start-up (WsDesktopStart.cpp, web/WsPageStart.cpp; WsVideo.cpp) ----
// What every platform does once SDL's video side is up.
void videoCameUp();
// The hidden window that contexts are made on and that stands in for "no
// drawable".
SDL_Window *hostWindow();
// A compositor owns the output (Wayland, XWayland): its modes cannot be
// switched (what it lists is emulated by scaling), its colour tables cannot
// be set or seen, and it resizes windows as it likes.
bool compositorOwnsOutput();

// ---- Wayland (wayland/WsWayland.cpp) ----
// What is wrong with the named Wayland display for SDL, as the end of a
// sentence ("offers no input seat ..."), or null when it offers all SDL needs.
const char *waylandLacks(const char *display);
// SDL's video runs on Wayland.
bool waylandDesktop();

// ---- where a picture smaller than its window is shown (WsFrame.cpp) ----
// The picture scaled to fit the area: at the largest whole scale where one
// fits, otherwise the largest size that keeps its shape; centred.
struct Letterbox {
  int left, top, width, height;  // y down
};
Letterbox letterbox(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);
// A position in the window (in its own units, y down) turned into one in
// the picture it shows scaled; false when the window shows its picture 1:1.
bool pointerInPicture(SDL_Window *window, int windowX, int windowY, int *x, int *y);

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

// ---- the platform's own GL contexts (WsDesktopGL.cpp, web/WsPageGL.cpp) ----
// A new one made on the host window, sharing with the current one when SDL
// is asked to; made current.
SDL_GLContext newGLContext();
void deleteGLContext(SDL_GLContext gl);
// The swap interval asked for the current context, as the platform takes it.
void applySwapInterval(int interval);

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
  int width = 0, height = 0;  // the game's picture
};
const FullScreen &fullScreenState();
void leaveFullScreen();

// ---- the presented frame (WsPresentedFrame.cpp) ----
// Copies the frame about to be presented (the context must be current), and
// drops the copy of a context about to go.
void keepPresentedFrame(Context *context);
void forgetPresentedFrame(Context *context);

// ---- the offscreen frame (WsFrame.cpp) ----
// Whether the context draws its picture offscreen, to be shown scaled in a
// window of another size: the covering full screen, and any window a
// compositor owns. Gives the window and the picture's size.
bool drawsToPicture(Context *c, SDL_Window **window, int *width, int *height);
// Binds the context's offscreen frame when it has one, the window's own
// buffer otherwise. The context is current.
void bindFrame(Context *c);
// Shows the offscreen frame fitted in its window's present size, on black,
// dimmed to the drawn fade's intensity, and swaps.
void presentPicture(Context *c);
// A compositor gave the window another size: the frame last drawn is
// shown again fitted to it. A window that waits for the player (unfocused)
// presents nothing of its own until it has the keyboard again, and would
// meanwhile show its old picture cut or shrunk in the new tile. Only called
// between frames, where the offscreen frame holds the last picture.
void refitPicture(Uint32 windowId);
// Black over the whole bound drawable at 1 - intensity, the game's GL
// state put back: the fade drawn in the frame.
void dimDrawable(float intensity, int width, int height);

// ---- the fade drawn in the frame (WsDrawnFade.cpp) ----
// How bright the next presented frame is drawn: 1 outside drawn fades.
float drawnIntensity();

// ---- XWayland (x11/WsXWayland.cpp) ----
bool x11IsXWayland();
// The pointer relative to the window's content area, asked of the X
// server; false where the window is not an X window.
bool x11WindowPointer(SDL_Window *window, int *x, int *y);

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
