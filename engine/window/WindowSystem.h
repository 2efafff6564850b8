#ifndef WINDOWSYSTEM_H
#define WINDOWSYSTEM_H

// The window-system layer: windows, OpenGL contexts, the event queue with its
// handlers, live key/pointer/button state, the pointer, and the display's
// gamma tables and depth. The engine's window and input classes reach the
// platform only through here; one implementation sits on SDL2.
//
// The model is that of a context that lives apart from what it draws into:
// a context is made from a pixel format, then attached to a window (or the
// full screen), detached, and attached again, keeping its textures.

#include <cstdint>

#include "KPlatformTypes.h"

namespace ws {

// ---- start-up ---------------------------------------------------------

// Brings the video side up on first use. False when no display can be
// opened (no X server, say); every other call then fails quietly.
bool videoAvailable();

// ---- display ------------------------------------------------------------

struct Context;

// Size of the main display: the area a new window is centred in.
bool displayBounds(int *width, int *height);
// Current colour depth of the main display in bits per pixel.
bool displayDepth(int *bits);
// Asks the display for another depth; displays that cannot switch ignore it.
bool setDisplayDepth(int bits);
// The display's colour transfer tables: 256 levels from 0 to 1 per channel.
// On X11 these are the gamma tables of every CRTC of the screen; elsewhere
// the desktop's gamma ramp. Reading also remembers each CRTC's own table,
// so that writing tables scaled from what was read scales each CRTC from
// its own, and writing back exactly what was read puts every table back
// exactly. Where the display has no tables, reading gives the identity ramp
// and answers false.
bool readGammaTables(float red[256], float green[256], float blue[256]);
bool writeGammaTables(const float red[256], const float green[256], const float blue[256]);
// Whether the tables last written differ from those last read: only then
// is there anything of ours to put back.
bool gammaTablesChanged();
// Where the tables cannot be set or seen (writeGammaTables said false), the
// fade is drawn in the frames the context presents instead: a step down
// dims the frame on display at once and takes the time a step of tables
// takes on a real display; a jump back up brightens the frames that follow
// over that same time.
void drawFade(Context *context, float intensity);
// The display's modes and tables are back as they were found: the process
// that would have put them back should the game die is told goodbye.
void displayRestored();

// ---- windows ------------------------------------------------------------

// Shows the message in a window of the game's own, with an OK button, and
// returns when the player has dismissed it. False, having shown nothing,
// where no desktop can be opened.
bool showMessageWindow(const char *title, const char *text);

// A document window with its content area at (left, top) of the display,
// hidden until showWindow. Null on failure.
WsWindow *createWindow(int left, int top, int width, int height, bool closeBox, bool collapseBox);
void destroyWindow(WsWindow *window);
void showWindow(WsWindow *window);
// Bring to the front and give it the keyboard.
void raiseWindow(WsWindow *window);
void setWindowTitle(WsWindow *window, const char *title);
void collapseWindow(WsWindow *window);
void expandWindow(WsWindow *window);
// Where the content area of the window is on the display, and its size.
void windowBounds(WsWindow *window, int *left, int *top, int *width, int *height);
// The title the full-screen covering window shows to the desktop.
void setFullScreenTitle(const char *title);
// The window has the keyboard focus (it is the highlighted, active window).
bool windowHasFocus(WsWindow *window);

// The area pointer positions are measured in: a window's content area, or
// the whole display when null.
void setCurrentPort(WsWindow *window);

// The menu bar does not exist here; these keep the engine's calls honest.
void hideMenuBar();
void showMenuBar();

// ---- OpenGL contexts ------------------------------------------------------

// Attribute list values, ending with kAttrNone.
enum {
  kAttrNone = 0,
  kAttrRGBA = 4,
  kAttrDoubleBuffer = 5,
  kAttrPixelSize = 50,
  kAttrFullScreen = 54,
  kAttrSingleRenderer = 71,
  kAttrNoRecovery = 72,
  kAttrAccelerated = 73,
};

struct PixelFormat;

// False when no OpenGL library can be loaded at all.
bool openGLPresent();
PixelFormat *choosePixelFormat(int deviceCount, const int *attributes);
void destroyPixelFormat(PixelFormat *format);
// A context that shares texture objects with `share` (when given).
Context *createContext(PixelFormat *format, Context *share);
void destroyContext(Context *context);
// Attach to a window's content area, or detach with null (which also ends
// full screen).
bool setDrawable(Context *context, WsWindow *window);
// Attach to the full screen at width by height and a refresh rate in Hz
// (0: any rate). When the display offers that mode it is switched to it;
// a switch the display refuses is a failure. At rate 0 a display without
// the mode (or refusing it) is covered by a borderless window showing the
// picture centred. False when neither worked; lastFullScreenError says why.
bool setFullScreen(Context *context, int width, int height, int refreshHz);
enum FullScreenError {
  kFullScreenRefused = 1,         // no such mode, or the switch failed
  kFullScreenNoFramebuffers = 2,  // covering needs framebuffer objects
};
FullScreenError lastFullScreenError();
// Makes the context current (null: none). False on failure.
bool makeCurrent(Context *context);
void updateContext(Context *context);
// The interval holds for the context on every drawable it is attached to
// later; a new context starts with the interval of its share context.
void setSwapInterval(Context *context, int interval);
int swapInterval(Context *context);
// Presents the frame drawn in the context: the one place a frame leaves
// for the display.
void swapBuffers(Context *context);
// The current context draws into an offscreen frame (the covering full
// screen's): there is no front or back buffer to name for reading, and the
// frame being drawn is read from what is bound.
bool drawsOffscreen();
// What the last swap of the current context put on display: width by height
// pixels from its bottom-left corner, 4 bytes red, green, blue, alpha, rows
// bottom first. False when the context has presented nothing yet.
bool readPresentedFrame(int width, int height, unsigned char *rgba);

// ---- events --------------------------------------------------------------

enum EventKind {
  kEventOther = 0,
  kEventMouseDown,
  kEventMouseUp,
  kEventMouseMoved,
  kEventMouseWheel,
  kEventKeyDown,
  kEventKeyRepeat,
  kEventKeyUp,
  kEventWindowClose,
};

}  // namespace ws

// One platform event. Parameters an event does not carry are marked absent.
struct WsEvent {
  ws::EventKind kind;
  // The window the event belongs to; null for the application (events of
  // the full screen go to the window it was entered from, if any).
  WsWindow *window;
  bool hasButton;
  int button;  // 1 primary, 2 secondary, 3 third
  bool hasWheel;
  int32_t wheelDelta;
  bool hasKey;
  uint32_t macKeyCode;
  // The character the key gives with the modifiers held, as one byte
  // (Latin-1); control keys give their control codes.
  bool hasChar;
  uint8_t charCode;
};

namespace ws {

// Answers of a handler: the event was handled, or handling goes on.
enum { kHandled = 0, kNotHandled = -9874 };
typedef int (*HandlerFn)(EventHandlerCallRef call, EventRef event, void *userData);
struct HandlerProc;
struct Handler;
struct EventType {
  EventKind kind;
};

HandlerProc *newHandlerProc(HandlerFn fn);
void disposeHandlerProc(HandlerProc *proc);
// Installs on a window, or on the application when window is null. A
// window's handlers see that window's events only and stop with it; the
// application's see its own events and those no window handler took.
Handler *installHandler(WsWindow *window, HandlerProc *proc, const EventType *types, int count, void *userData);
void removeHandler(Handler *handler);

// Takes the next pending event without waiting; false when none.
bool receiveNextEvent(WsEvent **event);
// An event is waiting in the queue. Neither takes it nor reads new ones.
bool eventPending();
// Sleeps until an event is waiting in the queue, at most timeoutMs.
void waitForEvent(int timeoutMs);
// Sleeps until new input reaches the program (the key map may have
// changed), at most timeoutMs. Events already waiting do not end it: they
// stay queued for the frame that handles them.
void waitForInput(int timeoutMs);
// Runs the installed handlers for the event, then the standard handling.
void dispatchEvent(WsEvent *event);
void releaseEvent(WsEvent *event);

// ---- live input ------------------------------------------------------------

// The 128-bit key map: bit (c mod 8) of byte (c div 8) set while the key of
// virtual key code c is down.
void readKeyMap(uint8_t map[16]);
// Pointer position in the current port, y downwards.
void readPointer(int *x, int *y);
bool primaryButtonDown();

// Keys (by virtual key code, as in the key map) and buttons (bit b - 1 for
// button b, numbered as the events number them) that went down or up.
struct InputEdges {
  uint8_t keysDown[16] = {}, keysUp[16] = {};
  uint8_t buttonsDown = 0, buttonsUp = 0;
};
// Starts gathering edges from the events as they arrive; the video side
// calls it when it comes up.
void watchInputEdges();
// Moves the edges gathered since the last call into the frame's set: called
// once per presented frame.
void latchInputEdges();
// The edges between the last two latches.
InputEdges frameInputEdges();

// Virtual key code of a platform scan code, or -1 when the key has none.
int macKeyForScancode(int scancode);

// Pointer visibility: the display's and the toolbox's show/hide each nest.
void initCursor();
void displayShowCursor();
void displayHideCursor();
void showCursor();
void hideCursor();

}  // namespace ws

#endif
