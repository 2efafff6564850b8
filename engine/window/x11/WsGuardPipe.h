#ifndef WSGUARDPIPE_H
#define WSGUARDPIPE_H

// What the game and its display guardian say to each other. The guardian is
// the game's own executable started again with a marker in its environment
// and two pipes at fixed numbers: the game writes the display's own state
// (a display record) and then single commands on the first, the guardian
// answers on the second.
namespace ws {

// The marker's name. Defined beside the guardian's entry, whose object file
// the game's side thereby pulls out of the static library.
extern const char kGuardMarker[];
const int kCommandFd = 3, kAnswerFd = 4;
// Goodbye (the display is back, nothing to do), or restore now (a fatal
// signal; the game waits for the answer). The guardian answers ready once
// it holds the state, and restored.
const char kGoodbye = 'B', kRestoreNow = 'R', kReady = 'K', kRestored = 'A';

}  // namespace ws

#endif
