// The guardian process: it holds its own X connection, the display's own
// state handed over by the game, and the reading end of a pipe from the
// game. When the pipe closes without a goodbye (the game died), it puts the
// modes and the gamma tables back. While the display is changed it keeps a
// record of that state in $XDG_RUNTIME_DIR, so that a start after the death
// of both restores it instead of taking the changed display for its own;
// the record goes with the guardian, however the guardian ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "WsDisplayRecord.h"
#include "WsGuardPipe.h"

namespace ws {

const char kGuardMarker[] = "QUARVEL_DISPLAY_GUARD";

namespace {

// The record the guardian wrote, while it holds it. Plain characters: the
// guardian runs before any object with a constructor is built.
char gGuardianRecord[4096];

void dropRecord() {
  if (gGuardianRecord[0]) unlink(gGuardianRecord);
  gGuardianRecord[0] = 0;
}

// The server went: nothing to restore on, and a record of its state would
// only mislead a game on the next server of that name.
int guardianIoError(Display *) {
  dropRecord();
  _exit(0);
}

// Requests the game sent just before it died may still be in the server's
// queue behind ours (a mode switch under way, a fade step): the state is
// watched for a while and put back again until it holds.
void restore(Display *d, const DisplayState &found) {
  applyDisplayState(d, found);
  for (int settled = 0, i = 0; settled < 5 && i < 60; i++) {
    usleep(25000);
    if (displayStateHolds(d, found)) {
      settled++;
    } else {
      settled = 0;
      applyDisplayState(d, found);
    }
  }
}

// Serves the game's commands until its goodbye or its death.
void serve(Display *d, FILE *commands, const DisplayState &found) {
  for (;;) {
    int c = getc(commands);
    if (c == kGoodbye) return;
    if (c == kRestoreNow) {
      applyDisplayState(d, found);
      (void)!write(kAnswerFd, &kRestored, 1);
      continue;
    }
    if (c != EOF) continue;
    restore(d, found);  // the pipe closed without a goodbye
    return;
  }
}

int runGuardian() {
  // The game's terminal, its process group and a logout's SIGTERM must not
  // take the guardian before the game: it outlives it by design.
  const int ignored[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU};
  for (int s : ignored) signal(s, SIG_IGN);
  // Known by a name of its own in the process list, not the executable's.
  prctl(PR_SET_NAME, "quarvel-guard");
  FILE *commands = fdopen(kCommandFd, "r");
  DisplayRecord found;
  if (!commands || !scanDisplayRecord(commands, &found)) return 1;
  Display *d = XOpenDisplay(nullptr);
  if (!d) return 1;
  XSetIOErrorHandler(guardianIoError);
  found.guard = processId(getpid());
  // Another game holding the display keeps its record (ours holds the same
  // state, adopted from it); a record left by our own game's previous
  // guardian is taken over.
  std::string record = displayRecordPath(DisplayString(d));
  if (!anotherGameHolds(record, found.game) && writeDisplayRecord(record, found))
    snprintf(gGuardianRecord, sizeof gGuardianRecord, "%s", record.c_str());
  int status = 1;
  if (write(kAnswerFd, &kReady, 1) == 1) {
    serve(d, commands, found.state);
    status = 0;
  }
  // The game may have died while this one started: the display was not
  // changed yet, and the record must not outlive its guardian.
  dropRecord();
  XCloseDisplay(d);
  return status;
}

bool isPipeEnd(int fd, int mode) {
  struct stat st;
  int flags = fcntl(fd, F_GETFL);
  return fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && flags >= 0 && (flags & O_ACCMODE) == mode;
}

// Any program on the engine can be its own guardian: the check runs before
// main and before every other global constructor (the engine is a static
// library, and constructors run in link order), so a guardian builds none
// of the game's objects and never reaches main. The marker counts only
// with the pipes the game hands over; alone it is dropped, and the program
// runs as asked.
__attribute__((constructor(101))) void guardianEntry() {
  const char *game = getenv(kGuardMarker);
  if (!game) return;
  if (game[0] && isPipeEnd(kCommandFd, O_RDONLY) && isPipeEnd(kAnswerFd, O_WRONLY)) _exit(runGuardian());
  unsetenv(kGuardMarker);
}

}  // namespace

}  // namespace ws
