#ifndef APPSERVICES_H
#define APPSERVICES_H

#include <cstddef>
#include <cstdint>

// Application services the utilities stand on: where the package is, a
// monotonic clock, a modal message, and the user's web browser. Tests replace
// the clock and the message sink here, never in the engine classes.
namespace appsvc {

// The running program's own file (not the current directory).
bool executablePath(char *out, size_t size);

// Microseconds since an arbitrary start, monotonic.
uint64_t microseconds();
// The same clock, never replaced: for bookkeeping that must not count as a
// read of the clock a test drives (the frame pacing's reads are exact).
uint64_t realMicroseconds();
typedef uint64_t (*ClockFn)();
// Replace the clock (null restores the real one).
void setClock(ClockFn fn);
// Whether a test or tool has replaced the clock: a scripted clock has no
// time to sleep through.
bool clockReplaced();
// Sleeps until the real clock reads `micros`, an absolute time, so that a
// late start does not add to the wake.
void sleepUntil(uint64_t micros);

// Modal alert with two texts (either may be null, shown as empty). Where no
// display can be opened both texts go to standard error. SIGTERM or SIGINT
// while the dialog is up closes it and ends the program by that signal.
void alert(const char *text1, const char *text2);
typedef void (*MessageSink)(const char *text1, const char *text2);
// Replace where alerts go (null restores the real dialog).
void setMessageSink(MessageSink sink);

// Runs before every alert is shown (or handed to the sink): the window
// layer puts the display's own colour tables back there, so that a message
// shown during a fade to black can be read. Null removes it.
typedef void (*AlertPrelude)();
void setAlertPrelude(AlertPrelude prelude);

// The name messages carry: the dialog's title and the prefix of what goes
// to standard error. "Quarvel" until a game names itself; null or "" puts
// that back. Cut at 63 characters.
void setAppName(const char *name);
const char *appName();
// A game has named itself.
bool appNamed();

// Open an address in the user's browser, without a shell. False when no
// opener could be started.
bool openURL(const char *url);

}  // namespace appsvc

#endif
