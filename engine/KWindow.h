#ifndef KWINDOW_H
#define KWINDOW_H

#include <cstdint>

#include "KPlatformTypes.h"
#include "KInput.h"

/// @file KWindow.h
/// @brief The game's window with its drawing context, and the engine's events.
/// @ingroup window

/// @brief Rendering back ends a window can be made for. OpenGL is the only one.
enum Erenderer {
  K_OPENGL = 1,  ///< OpenGL 1.x, the only back end.
};

/// @brief Event type codes handed to the engine-level callback in KEvent::type.
enum {
  K_EVENT_NONE = 0,       ///< No event.
  K_EVENT_MOUSEMOVE = 1,  ///< The pointer moved.
  K_EVENT_MOUSEUP = 2,    ///< A mouse button was released.
  K_EVENT_MOUSEDOWN = 3,  ///< A mouse button was pressed.
  K_EVENT_KEYPRESS = 5,   ///< Sent after each K_EVENT_KEYDOWN, for typing.
  K_EVENT_KEYDOWN = 6,    ///< A key went down, or repeats while held.
  K_EVENT_KEYUP = 7,      ///< A key went up.
  K_EVENT_WHEEL = 11,     ///< The mouse wheel turned.
};

/// @brief The record passed to the callback installed with KWindow::setVykCallBack.
///
/// It lives on the event handler's stack: a callback must not keep its
/// address.
struct KEvent {
  int32_t type;           ///< One of the K_EVENT_ codes.
  int32_t mouseX;         ///< Pointer x in the drawing area, from the left.
  int32_t mouseY;         ///< Pointer y in the drawing area, from the top.
  int32_t mouseButton;    ///< Button of a mouse event, 1 the primary one.
  int16_t wheelDelta;     ///< Wheel movement of a K_EVENT_WHEEL.
  uint8_t charCode;       ///< Character of a key event, 0 when it has none.
  uint32_t macKeyCode;    ///< Virtual key code of a key event (US keyboard positions).
  EventRef platformEvent; ///< The window-system event behind this one.
  EKeyboardLayout key;    ///< The engine's code of the key, K_NONE when it has none.
};

/// @brief The game's window with its OpenGL drawing context.
///
/// Abstract: made by KVyk::createKWindow, opened with createGameWindow,
/// deleted by its owner after its pictures. One window exists at a time.
/// A frame is drawn between setDefaultWorldView (or setWorldView) and
/// flipBackBuffer; the loop runs until isQuit answers true.
/// @ingroup window
class KWindow {
public:
  /// @brief Starts a frame with the plain view (no offset, no rotation, zoom
  /// 1, no clearing), then handles one pending event.
  virtual void setDefaultWorldView() = 0;
  /// @brief Starts a frame with the view moved by (offsetX, offsetY), turned
  /// by angle degrees and scaled by zoom about the window centre; clears the
  /// frame first when clear is true.
  /// @param offsetX Horizontal offset in pixels.
  /// @param offsetY Vertical offset in pixels.
  /// @param angle Turn in degrees about the window centre.
  /// @param zoom Scale about the window centre; 1 is none.
  /// @param clear Clear the frame first.
  virtual void setWorldView(float offsetX, float offsetY, float angle, float zoom, bool clear) = 0;
  /// @brief Colour used when the frame is cleared (each part 0 to 1).
  /// @param red Red, 0 to 1.
  /// @param green Green, 0 to 1.
  /// @param blue Blue, 0 to 1.
  /// @param alpha Alpha, 0 to 1.
  virtual void setClearColor(float red, float green, float blue, float alpha) = 0;
  /// @brief Gives the display back: leaves full screen behind a fade,
  /// restores the display's mode and colour tables, shows the pointer and
  /// closes the window.
  virtual ~KWindow() {}
  /// @brief Opens the game's display; true on success.
  ///
  /// A centred window of width by height when windowed is true; otherwise
  /// the whole screen, switched to width by height when the display offers
  /// that mode, else covered with the picture centred on black. Sets up the
  /// file paths of KMiscTools, the input and the gamepad search. On failure
  /// the engine shows a message (see KMiscTools::setMessageSink).
  /// @param width Width of the drawing area in pixels.
  /// @param height Height of the drawing area in pixels.
  /// @param depth Colour depth in bits per pixel asked of the display.
  /// @param windowed A window (true) or the whole screen (false).
  /// @param title The window's title; null or "" takes the name given to KMiscTools::setGameName, if any.
  /// @return True when the display was opened.
  virtual bool createGameWindow(short width, short height, short depth, bool windowed, const char *title) = 0;
  /// @brief Asks for the end of the game: from now on isQuit answers true.
  virtual void terminate() = 0;
  /// @brief Switches to full screen (true) or to the window (false); nothing
  /// happens when already in the asked mode.
  /// @param fullScreen Full screen (true) or the window (false).
  virtual void toggleFullScreen(bool fullScreen) = 0;
  /// @brief True when the window is the active one; always true in full screen.
  /// @return True when the window has the keyboard, or in full screen.
  virtual bool hasFocus() = 0;
  /// @brief Title of the window (windowed mode only).
  /// @param title The new title; null is "".
  virtual void setTitle(const char *title) = 0;
  /// @brief Shows the frame and paces the loop.
  ///
  /// Hides the pointer over the drawing area, applies the gamma level, swaps
  /// the buffers, handles events and waits so that the frame rate set with
  /// setMaxFrameRate is not exceeded; then starts the next frame with the
  /// plain view when restoreView is true; then, in a window and when
  /// waitWhileInactive is true, keeps handling events while the window is in
  /// the background.
  /// @param waitWhileInactive In a window, wait while it is in the background.
  /// @param restoreView Start the next frame with the plain view.
  virtual void flipBackBuffer(bool waitWhileInactive, bool restoreView) = 0;
  /// @brief Takes the next pending window-system event, offers it to the
  /// filter set with setCallBack and handles it.
  virtual void processEvents() = 0;
  /// @brief True once the end of the game was asked: by terminate, the
  /// window's close box, or Super+Q while the window is active.
  /// @return True once the end was asked.
  virtual bool isQuit() = 0;
  /// @brief The window-system window; none in full screen.
  /// @return The window, or null in full screen.
  virtual WindowRef getWindowHandle() = 0;
  /// @brief Frames per second that flipBackBuffer does not exceed; 0 or less
  /// removes the limit.
  /// @param framesPerSecond The limit; 0 or less for none.
  virtual void setMaxFrameRate(long framesPerSecond) = 0;
  /// @brief Whether the drawing context offers rectangle textures.
  /// @return True when rectangle textures are offered.
  virtual bool getRectangleTexCap() = 0;
  /// @brief Whether drawing is hardware accelerated; always true here.
  /// @return Always true.
  virtual bool getAccelerationCap() = 0;
  /// @brief Overrides the rectangle-texture capability found when the window opened.
  /// @param cap Whether pictures may use rectangle textures.
  virtual void setRectangleTexCap(bool cap) = 0;
  /// @brief Fade level applied to every presented frame: 1 none, 0 black.
  /// @param gamma 1 for none, down to 0 for black.
  virtual void setGamma(float gamma) = 0;
  /// @brief Width given to createGameWindow.
  /// @return Width in pixels.
  virtual short getWindowWidth() = 0;
  /// @brief Height given to createGameWindow.
  /// @return Height in pixels.
  virtual short getWindowHeight() = 0;
  /// @brief Brings back a minimised window or released full-screen display.
  virtual void restore() = 0;
  /// @brief Minimises the window, or releases the full-screen display.
  virtual void minimize() = 0;
  /// @brief Filter that sees every window-system event before it is
  /// handled; a false answer drops the event. Null removes it.
  /// @param callBack The filter, or null.
  virtual void setCallBack(bool (*callBack)(EventRef)) = 0;
  /// @brief Callback that receives the engine's own events (KEvent); null removes it.
  ///
  /// It runs inside processEvents. Answering false ends the handling of that
  /// event there; true lets the engine handle it as usual.
  /// @param callBack The callback, or null.
  virtual void setVykCallBack(bool (*callBack)(KEvent *)) = 0;
};

#endif
