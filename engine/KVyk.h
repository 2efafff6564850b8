#ifndef KVYK_H
#define KVYK_H

#include "KGraphic.h"
#include "KWindow.h"

/// @file KVyk.h
/// @brief The factory that makes windows and pictures; include it first.
/// @ingroup core

/// @brief The factory: the only way a game gets a window or a picture.
///
/// The caller owns what it gets and deletes it through the virtual
/// destructor. Make the window first and open it with
/// KWindow::createGameWindow before making any picture: opening the window
/// tells the pictures the screen size. Static members only.
/// @ingroup core
class KVyk {
public:
  /// @brief A new window, not yet open: call KWindow::createGameWindow on it.
  ///
  /// Both arguments are accepted for compatibility; every value gives the
  /// OpenGL window (a KWindowGL).
  /// @param renderer Any Erenderer value.
  /// @param flag Not used.
  /// @return The new window; the caller deletes it.
  static KWindow *createKWindow(Erenderer renderer, bool flag);
  /// @brief A new empty picture (a KGraphicGL), width 0 until a load, an
  /// array or a grab gives it one.
  /// @return The new picture; the caller deletes it before the window.
  static KGraphic *createKGraphic();
};

#endif
