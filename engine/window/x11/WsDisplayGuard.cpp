// The game's side of the display's guardian (WsDisplayGuardian.cpp): the
// display's own state is taken before the first change and handed to a
// guardian process that puts it back should the game die; the game puts it
// back itself on a clean exit. A guardian that dies is replaced, and where
// none can run the player is told once.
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

#include "../WsInternal.h"
#include "WsDisplayRecord.h"
#include "WsGuardPipe.h"
#include "WsX11.h"

extern char **environ;

namespace ws {

namespace {

bool gGuarding = false;
DisplayRecord gFound;  // the display's own state, and whose it is
pid_t gGuard = 0;
volatile sig_atomic_t gCommand = -1, gAnswer = -1;
std::string gOwnRecord;  // the record the game wrote itself, without a guardian
bool gSaidUnguarded = false;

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
  // A write to a guardian that died must fail and say so, not end the game
  // (nor turn a fault's signal into SIGPIPE in the handler).
  struct sigaction pipe;
  if (sigaction(SIGPIPE, nullptr, &pipe) == 0 && !(pipe.sa_flags & SA_SIGINFO) && pipe.sa_handler == SIG_DFL)
    signal(SIGPIPE, SIG_IGN);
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

void sayUnguarded() {
  if (gSaidUnguarded) return;
  gSaidUnguarded = true;
  fprintf(stderr,
          "The display's guardian could not be started: should the game end abnormally, the display may keep the "
          "game's mode and colours.\n");
}

bool writeAll(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= (size_t)n;
  }
  return true;
}

bool sendRecord(int fd, const DisplayRecord &record) {
  char *text = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&text, &size);
  if (!f) return false;
  bool ok = printDisplayRecord(f, record);
  ok = fclose(f) == 0 && ok && writeAll(fd, text, size);
  free(text);
  return ok;
}

// Above the guardian's fixed numbers, and closed in every other program
// this one starts: only the game may hold the pipe open.
int highCloexec(int fd) {
  int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return high;
}

bool spawnGuardian(Display *display) {
  int command[2], answer[2];
  if (pipe2(command, O_CLOEXEC) != 0) return false;
  if (pipe2(answer, O_CLOEXEC) != 0) {
    close(command[0]);
    close(command[1]);
    return false;
  }
  for (int *fd : {&command[0], &command[1], &answer[0], &answer[1]}) *fd = highCloexec(*fd);

  std::vector<std::string> env;
  for (char **e = environ; *e; e++)
    if (strncmp(*e, "DISPLAY=", 8) != 0 && strncmp(*e, kGuardMarker, strlen(kGuardMarker)) != 0) env.push_back(*e);
  env.push_back(std::string("DISPLAY=") + DisplayString(display));
  env.push_back(std::string(kGuardMarker) + "=" + std::to_string((long)getpid()));
  std::vector<char *> envp;
  for (std::string &e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Not the game's streams: whoever reads the game's output sees its end
  // when the game ends, not when the guardian does.
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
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
  bool ready = rc == 0 && sendRecord(command[1], gFound) && poll(&p, 1, 5000) > 0 &&
               read(answer[0], &c, 1) == 1 && c == kReady;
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

// Closes the pipe to the guardian and waits a moment for its end.
void letGuardianGo(int waitMs) {
  int command = gCommand, answer = gAnswer;
  gCommand = gAnswer = -1;
  if (command < 0) return;
  close(command);
  close(answer);
  for (int i = 0; i <= waitMs / 5 && waitpid(gGuard, nullptr, WNOHANG) == 0; i++) usleep(5000);
  gGuard = 0;
}

// Guards the display with a new guardian; where none can run, the record
// lies there at least for the next start.
void startGuardian(Display *d) {
  if (spawnGuardian(d)) return;
  sayUnguarded();
  if (gOwnRecord.empty()) {
    std::string record = displayRecordPath(DisplayString(d));
    if (!anotherGameHolds(record, gFound.game) && writeDisplayRecord(record, gFound)) gOwnRecord = record;
  }
}

}  // namespace

void guardDisplay() {
  if (gGuarding) {
    keepDisplayGuarded();
    return;
  }
  Display *d = x11Display();
  if (!d || !hasCrtcs(d)) return;
  gFound = DisplayRecord();
  gFound.server = serverIdentity(d);
  gFound.game = processId(getpid());
  // A display another game holds changed shows that game's mode and
  // tables: the desktop's own are in that game's record.
  DisplayRecord other;
  std::string record = displayRecordPath(DisplayString(d));
  if (anotherGameHolds(record, gFound.game, &other) && recordFitsServer(d, other))
    gFound.state = other.state;
  else if (!captureDisplayState(d, &gFound.state))
    return;
  gGuarding = true;
  installFatalHandlers();
  startGuardian(d);
}

void keepDisplayGuarded() {
  if (!gGuarding || gAnswer < 0) return;
  // The guardian says nothing unasked: anything to read is its end.
  struct pollfd p = {gAnswer, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return;
  letGuardianGo(0);
  if (Display *d = x11Display()) startGuardian(d);
}

void displayRestored() {
  if (!gGuarding) return;
  gGuarding = false;
  // As a guardian would: the library's own restore of the mode leaves a
  // screen larger than its mode (a panning desktop) at the mode's size.
  Display *d = x11Display();
  if (d) applyDisplayState(d, gFound.state);
  if (gCommand >= 0 && write(gCommand, &kGoodbye, 1) != 1)
    fprintf(stderr, "The display's guardian had ended before the game.\n");
  // It only removes its record and ends.
  letGuardianGo(1000);
  // A record still naming this game is left by a guardian killed before it
  // could remove it, or is the game's own: the display is back, so it goes.
  std::string record = d ? displayRecordPath(DisplayString(d)) : gOwnRecord;
  DisplayRecord left;
  if (readDisplayRecord(record, &left) && left.game == gFound.game) unlink(record.c_str());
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
  DisplayRecord left;
  // A guardian still at work gets two seconds to finish.
  for (int i = 0;; i++) {
    if (!readDisplayRecord(record, &left)) break;  // damaged or not ours: removed below
    if (processAlive(left.game)) {
      XCloseDisplay(d);  // another game holds the display now
      return;
    }
    if (!processAlive(left.guard) || i == 100) break;
    usleep(20000);
  }
  // Only what this server can show as it is: a record from an earlier
  // server, or one that would black the display or switch an output off,
  // is dropped.
  if (recordFitsServer(d, left)) applyDisplayState(d, left.state);
  unlink(record.c_str());
  XCloseDisplay(d);
}

int displayGuardPid() { return gGuarding ? (int)gGuard : 0; }

}  // namespace ws
