#ifndef KPLATFORMTYPES_H
#define KPLATFORMTYPES_H

/// @file KPlatformTypes.h
/// @brief Opaque references to the window system's own objects.
///
/// A game passes them through unchanged; only the engine's window-system
/// layer knows what is inside.
/// @ingroup core

struct WsEvent;
struct WsWindow;
struct WsHandlerCall;

/// @brief A window-system event, as handed to the filter set with KWindow::setCallBack.
typedef WsEvent *EventRef;
/// @brief A window-system window, as answered by KWindow::getWindowHandle.
typedef WsWindow *WindowRef;
/// @brief The window system's record of one handler call.
typedef WsHandlerCall *EventHandlerCallRef;

#endif
