#ifndef WSDISPLAYRECORD_H
#define WSDISPLAYRECORD_H

// The record of the display's own state that lies in the user's runtime
// folder while a game has the display changed, and that the game hands its
// guardian over their pipe. It names the X server it was taken on and the
// processes that answer for it, each by id and start time: an id the system
// gave out again names another process.
#include <stdio.h>
#include <sys/types.h>

#include <string>

#include "WsDisplayState.h"

namespace ws {

struct ProcessId {
  pid_t pid = 0;
  unsigned long long start = 0;  // in clock ticks after boot; 0 when unknown
  bool operator==(const ProcessId &o) const { return pid == o.pid && start == o.start; }
};
// The process with that id as it is now; start 0 when there is none.
ProcessId processId(pid_t pid);
// Still the same process, running and not a zombie.
bool processAlive(const ProcessId &process);

struct DisplayRecord {
  std::string server;  // the X server's identity (serverIdentity)
  ProcessId game, guard;
  DisplayState state;
};

// Where the record of a display lies: the same file for every name of the
// same display (":0", ":0.0" and "unix:0"). Empty when there is no runtime
// folder, or when it is not ours alone: a record others could plant there
// would set our display.
std::string displayRecordPath(const char *displayName);
// Written whole under a name of its own, then renamed over the record: a
// reader never sees half a record, and two writers never share a file.
bool writeDisplayRecord(const std::string &path, const DisplayRecord &record);
// False for a record that is damaged, not ours, or readable by others.
bool readDisplayRecord(const std::string &path, DisplayRecord *record);
// Whether the record at `path` is another live game's (not `game`'s); that
// record, when so.
bool anotherGameHolds(const std::string &path, const ProcessId &game, DisplayRecord *record = nullptr);
// The same text over a stream (the pipe to the guardian).
bool printDisplayRecord(FILE *out, const DisplayRecord &record);
bool scanDisplayRecord(FILE *in, DisplayRecord *record);

// An identity of the X server that lives as long as it does, kept on its
// root window (set by the first that asks). Empty on failure.
std::string serverIdentity(Display *display);
// Whether the record can be applied to this server as it is: taken on this
// very server, every CRTC, mode and output in it known to the server now,
// the screen size within the server's range, and no table all black.
bool recordFitsServer(Display *display, const DisplayRecord &record);

}  // namespace ws

#endif
