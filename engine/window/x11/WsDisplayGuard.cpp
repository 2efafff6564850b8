// The display comes back as it was found however the game ends, even by
// SIGKILL: a small guardian process, the game's own executable started again
// without a shell, holds its own X connection, the state found before the
// first change, and the reading end of a pipe from the game. When the pipe
// closes without a goodbye (the game died), it puts the modes and the gamma
// tables back. While the display is changed, a record of that state lies in
// $XDG_RUNTIME_DIR, so that a start after the death of both restores it
// instead of taking the dark tables for the display's own.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "WsDisplayState.h"
#include "../WsInternal.h"
#include "WsX11.h"

extern char **environ;

namespace ws {

namespace {

const char kGuardVariable[] = "QUARVEL_DISPLAY_GUARD";
// The guardian's ends of the two pipes.
const int kCommandFd = 3, kAnswerFd = 4;
// What the game says on the pipe: goodbye (the display is back, nothing to
// do), or restore now (a fatal signal; the game waits for the answer).
const char kGoodbye = 'B', kRestoreNow = 'R', kReady = 'K', kRestored = 'A';

// ---- the guardian's side ----

// The record the guardian wrote, while it holds it. Plain characters: the
// guardian runs before this file's objects with constructors are built.
char gGuardianRecord[4096];

// The server went: nothing to restore on, and a record of its state would
// only mislead a game on the next server of that name.
int guardianIoError(Display *) {
  if (gGuardianRecord[0]) unlink(gGuardianRecord);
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

int runGuardian(pid_t game) {
  // The game's terminal, its process group and a logout's SIGTERM must not
  // take the guardian before the game: it outlives it by design.
  const int ignored[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU};
  for (int s : ignored) signal(s, SIG_IGN);
  Display *d = XOpenDisplay(nullptr);
  if (!d) return 1;
  XSetIOErrorHandler(guardianIoError);
  DisplayState found;
  if (!captureDisplayState(d, &found)) return 1;
  std::string record = displayRecordPath(DisplayString(d));
  bool ownRecord = false;
  DisplayState other;
  pid_t otherGame, otherGuard;
  // Another game holding the display keeps its record; a stale one has
  // been dealt with by the game before it changed anything.
  if (!(readDisplayRecord(record, &other, &otherGame, &otherGuard) && otherGame != game && processAlive(otherGame)))
    ownRecord = writeDisplayRecord(record, found, game, getpid());
  if (ownRecord) snprintf(gGuardianRecord, sizeof gGuardianRecord, "%s", record.c_str());
  if (write(kAnswerFd, &kReady, 1) != 1) return 1;
  for (;;) {
    char c;
    ssize_t n = read(kCommandFd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n == 1 && c == kGoodbye) break;
    if (n == 1 && c == kRestoreNow) {
      applyDisplayState(d, found);
      (void)!write(kAnswerFd, &kRestored, 1);
      continue;
    }
    if (n == 1) continue;
    restore(d, found);  // the pipe closed without a goodbye
    break;
  }
  if (ownRecord) unlink(record.c_str());
  gGuardianRecord[0] = 0;
  XCloseDisplay(d);
  return 0;
}

// Any program on the engine can be its own guardian: the check runs before
// main, and a guardian never reaches main.
__attribute__((constructor)) void guardianEntry() {
  const char *game = getenv(kGuardVariable);
  if (game && game[0]) _exit(runGuardian((pid_t)atol(game)));
}

// ---- the game's side ----

bool gGuarding = false;
pid_t gGuard = 0;
volatile sig_atomic_t gCommand = -1, gAnswer = -1;
std::string gOwnRecord;  // the record the game wrote itself, without a guardian

void onFatalSignal(int sig) {
  int saved = errno;
  int command = gCommand, answer = gAnswer;
  if (command >= 0 && write(command, &kRestoreNow, 1) == 1) {
    // A core dump can take long before the pipe closes: restore first.
    struct pollfd p = {answer, POLLIN, 0};
    char c;
    if (poll(&p, 1, 1500) > 0) (void)!read(answer, &c, 1);
  }
  errno = saved;
  raise(sig);  // the action is the default again (SA_RESETHAND)
}

void installFatalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Only where nobody took the signal already: SDL turns SIGINT and SIGTERM
  // into a quit request, sanitizers report faults themselves.
  const int fatal[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
  for (int s : fatal) {
    struct sigaction old;
    if (sigaction(s, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onFatalSignal;
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(s, &sa, nullptr);
  }
}

int highCloexec(int fd) {
  int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return high;
}

bool spawnGuardian(Display *display) {
  int command[2], answer[2];
  if (pipe(command) != 0) return false;
  if (pipe(answer) != 0) {
    close(command[0]);
    close(command[1]);
    return false;
  }
  // Above the guardian's fixed numbers, and closed in every other program
  // this one starts: only the game may hold the pipe open.
  for (int *fd : {&command[0], &command[1], &answer[0], &answer[1]}) *fd = highCloexec(*fd);

  std::vector<std::string> env;
  for (char **e = environ; *e; e++)
    if (strncmp(*e, "DISPLAY=", 8) != 0 && strncmp(*e, kGuardVariable, sizeof kGuardVariable - 1) != 0)
      env.push_back(*e);
  env.push_back(std::string("DISPLAY=") + DisplayString(display));
  env.push_back(std::string(kGuardVariable) + "=" + std::to_string((long)getpid()));
  std::vector<char *> envp;
  for (std::string &e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, command[0], kCommandFd);
  posix_spawn_file_actions_adddup2(&actions, answer[1], kAnswerFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, kAnswerFd + 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A session of its own: closing the terminal or signalling the game's
  // process group leaves it standing. Signals start at their defaults.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char name[] = "quarvel-display-guard";
  char *argv[] = {name, nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/proc/self/exe", &actions, &attr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(command[0]);
  close(answer[1]);
  char c = 0;
  struct pollfd p = {answer[0], POLLIN, 0};
  bool ready = rc == 0 && poll(&p, 1, 5000) > 0 && read(answer[0], &c, 1) == 1 && c == kReady;
  if (!ready) {
    close(command[1]);
    close(answer[0]);
    if (rc == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    return false;
  }
  gGuard = pid;
  gAnswer = answer[0];
  gCommand = command[1];
  return true;
}

}  // namespace

void guardDisplay() {
  if (gGuarding) return;
  Display *d = x11Display();
  if (!d || !hasCrtcs(d)) return;
  gGuarding = true;
  installFatalHandlers();
  if (spawnGuardian(d)) return;
  // No guardian: at least the next start can put the display back.
  DisplayState found;
  std::string record = displayRecordPath(DisplayString(d));
  if (captureDisplayState(d, &found) && writeDisplayRecord(record, found, getpid(), 0)) gOwnRecord = record;
}

void displayRestored() {
  if (!gGuarding) return;
  gGuarding = false;
  int command = gCommand, answer = gAnswer;
  gCommand = gAnswer = -1;
  if (command >= 0) {
    (void)!write(command, &kGoodbye, 1);
    close(command);
    close(answer);
    // It only removes its record and ends.
    for (int i = 0; i < 200 && waitpid(gGuard, nullptr, WNOHANG) == 0; i++) usleep(5000);
    gGuard = 0;
  }
  if (!gOwnRecord.empty()) unlink(gOwnRecord.c_str());
  gOwnRecord.clear();
}

void recoverDisplay() {
  // Before the video side comes up: SDL takes the mode it finds then for
  // the desktop's, and puts that back when leaving full screen.
  if (gGuarding) return;
  const char *name = getenv("DISPLAY");
  if (!name || !name[0]) return;
  std::string record = displayRecordPath(name);
  if (record.empty() || access(record.c_str(), F_OK) != 0) return;
  Display *d = XOpenDisplay(nullptr);
  if (!d) return;
  DisplayState left;
  pid_t game = 0, guard = 0;
  // A guardian still at work gets two seconds to finish.
  for (int i = 0;; i++) {
    if (!readDisplayRecord(record, &left, &game, &guard) || (game != getpid() && processAlive(game))) {
      XCloseDisplay(d);  // nothing left, or another game holds the display now
      return;
    }
    if (!processAlive(guard) || i == 100) break;
    usleep(20000);
  }
  applyDisplayState(d, left);
  unlink(record.c_str());
  XCloseDisplay(d);
}

int displayGuardPid() { return gGuarding ? (int)gGuard : 0; }

}  // namespace ws
