#ifndef KMISCTOOLS_H
#define KMISCTOOLS_H

#include <cstdint>

/// @file KMiscTools.h
/// @brief Data file paths, a millisecond clock, byte order, messages and the web browser.
/// @ingroup core

/// @brief Where the engine's messages go instead of the message box.
///
/// Called with both texts of each message, never null (a missing text is
/// ""), on the thread that raised it, and the engine carries on once it
/// returns. See KMiscTools::setMessageSink.
typedef void (*KMessageSink)(const char *text1, const char *text2);

/// @brief Utilities every game needs: data file paths, a millisecond clock,
/// byte-order flips, the message box and the web browser.
///
/// Static members only; never instantiated.
/// @ingroup core
class KMiscTools {
public:
  /// @brief Finds the package folder (the running executable's folder) and
  /// the folder that holds it. The window calls it when it opens; later
  /// calls change nothing.
  static void initMiscTools();
  /// @brief Chooses where makeFilePath looks for relative names: inside the
  /// package, in `Contents/Resources/` (true), or in the folder that holds
  /// the package (false, the default). Affects later calls only.
  /// @param inPackage Inside the package (true) or beside it (false).
  static void setFileSource(bool inPackage);
  /// @brief Full path of a data file.
  ///
  /// A leading backslash is skipped; an absolute name comes back as it is;
  /// a relative one is placed as setFileSource chose. Backslashes become
  /// slashes, so "data\\panel.tga" and "data/panel.tga" are the same file.
  /// Needs initMiscTools (done by opening the window) for relative names:
  /// called before, it places them under `/`.
  /// @return The one shared result buffer, at most 259 characters: copy it
  /// before the next call.
  /// @param name The file's name; null is "".
  static char *makeFilePath(const char *name);
  /// @brief Milliseconds of a monotonic clock: the low 32 bits of a
  /// microsecond count divided by 1000, so it wraps after about 71.6 minutes.
  /// @return Milliseconds, wrapping at 2^32.
  static uint32_t getMilliseconds();
  /// @brief Microseconds of the same monotonic clock, all 64 bits: it does
  /// not wrap in any game's lifetime.
  ///
  /// Counted from an arbitrary start; only differences mean anything.
  /// @return Microseconds since an arbitrary start.
  static uint64_t getMicroseconds();
  /// @brief Microseconds from the last presented frame (the last
  /// KWindow::flipBackBuffer) to now; 0 before the first.
  /// @return Microseconds.
  static uint64_t getMicrosecondsSinceFrame();
  /// @brief Length of the frame last presented: microseconds between the
  /// last two presents, what a game scales its movement by; 0 before the
  /// second.
  /// @return Microseconds.
  static uint64_t getFrameMicroseconds();
  /// @brief Names the game in the engine's messages and its window.
  ///
  /// Set once at start, before the window opens: the message box's title and
  /// the prefix of messages written to standard error become `name`, and a
  /// window opened with a null or empty title shows it. Without it they say
  /// "Quarvel" (and such a window has no title). Null or "" goes back to
  /// that; longer names are cut at 63 characters.
  /// @param name The game's name as players know it.
  static void setGameName(const char *name);
  /// @brief The value with its two bytes exchanged.
  /// @param value The value.
  /// @return The value with its bytes exchanged.
  static short flipShort(short value);
  /// @brief The value with its four bytes in reverse order.
  /// @param value The value.
  /// @return The value with its bytes reversed.
  static int32_t flipLong(int32_t value);
  /// @brief Shows a message with two texts (either may be null) and returns
  /// when the user has dismissed it.
  ///
  /// The engine reports its own errors through this too (a picture that
  /// cannot be loaded, a display that cannot be opened). By default it is a
  /// small dialog with an OK button; without a display the texts go to
  /// standard error. A sink set with setMessageSink takes every message
  /// instead.
  /// @param text1 First text (the message), or null.
  /// @param text2 Second text (the detail), or null.
  static void messageBox(const char *text1, const char *text2);
  /// @brief Sends every later message (the engine's and messageBox calls) to
  /// `sink` instead of the dialog, so that nothing waits for a click; null
  /// brings the dialog back.
  ///
  /// A game that logs its errors, shows them itself or runs unattended sets
  /// one before opening its window.
  /// @param sink The sink, or null for the dialog.
  static void setMessageSink(KMessageSink sink);
  /// @brief Opens the address in the user's web browser (the second
  /// argument is not used). Returns at once; nothing happens when no
  /// browser can be started.
  /// @param url The address; null does nothing.
  /// @param flag Not used.
  static void launchURL(const char *url, bool flag);

  /// @brief The file source chosen with setFileSource.
  static bool _inPackage;
  /// @brief The package folder: the folder of the running executable.
  static char currentAppPath[260];
  /// @brief The folder that holds the package folder.
  static char currentFilePath[260];
  /// @brief The buffer that every makeFilePath answer is built in.
  static char filePathBuffer[260];
};

#endif
