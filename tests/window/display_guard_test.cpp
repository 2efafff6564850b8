// However a program on the engine ends, the display comes back as it was:
// a small program is killed while it fades the display and while it holds
// the full screen, and the tables and the mode are read back over a
// connection of the test's own. These need a display that really switches
// modes and keeps CRTC gamma tables: Xorg with the dummy driver, named by
// QUARVEL_XORG_DISPLAY.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "KMiscTools.h"
#include "support/CrtcTables.h"
#include "support/TestWindow.h"
#include "window/KWindowGL.h"
#include "window/WindowSystemTesting.h"
#include "window/x11/WsDisplayRecord.h"

namespace {

using Tables = std::vector<CrtcTable>;
using Clock = std::chrono::steady_clock;

// Tables as `xrandr --gamma 0.8` leaves them, a little warm: a table put
// back from the wrong place shows.
Tables startingTables(Tables t) {
  for (CrtcTable &c : t)
    for (size_t j = 0, n = c.red.size(); j < n; j++) {
      double v = 65535.0 * std::pow(j / (n - 1.0), 1 / 0.8);
      c.red[j] = (uint16_t)v;
      c.green[j] = (uint16_t)(v * 0.9);
      c.blue[j] = (uint16_t)(v * 0.8);
    }
  return t;
}

// The program under test, its standard output read line by line.
struct Victim {
  pid_t pid = -1;
  int out = -1;
  explicit Victim(const char *what) {
    int p[2];
    if (pipe(p) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(p[1], 1);
      close(p[0]);
      execl(QUARVEL_DISPLAY_VICTIM, QUARVEL_DISPLAY_VICTIM, what, (char *)nullptr);
      _exit(127);
    }
    close(p[1]);
    out = p[0];
  }
  // Waits up to thirty seconds for the line: a clean end fades the display
  // out first, which takes seconds under AddressSanitizer on a busy machine.
  bool said(const std::string &line) {
    std::string got;
    auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
      struct pollfd w = {out, POLLIN, 0};
      if (poll(&w, 1, 100) <= 0) continue;
      char c;
      if (read(out, &c, 1) != 1) return false;
      if (c != '\n') {
        got += c;
      } else if (got == line) {
        return true;
      } else {
        got.clear();
      }
    }
    return false;
  }
  // Kills with the signal and waits for the end; true when it died of it
  // (or, under AddressSanitizer, which reports a SIGSEGV itself, ended with
  // its error status).
  bool killWith(int sig) {
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return (WIFSIGNALED(status) && WTERMSIG(status) == sig) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
  }
  // A quit request (as the desktop sends one): true when it ended cleanly.
  bool quit() {
    kill(pid, SIGTERM);
    return said("ended") && waitExit() == 0;
  }
  int waitExit() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Victim() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
};

class DisplayGuard : public ::testing::Test {
protected:
  Tables own, start;
  ScreenState screen;
  std::string runtime;

  void SetUp() override {
    const char *xorg = getenv("QUARVEL_XORG_DISPLAY");
    if (!xorg || !xorg[0])
      GTEST_SKIP() << "QUARVEL_XORG_DISPLAY names no Xorg server with the dummy driver (test.sh starts one)";
    setenv("DISPLAY", xorg, 1);
    char dir[] = "/tmp/quarvel-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    runtime = dir;
    setenv("XDG_RUNTIME_DIR", dir, 1);
    own = readCrtcTables();
    ASSERT_FALSE(own.empty()) << "the server offers no CRTC gamma tables";
    start = startingTables(own);
    ASSERT_TRUE(writeCrtcTables(start));
    screen = readScreenState();
    ASSERT_NE(screen.modeWidth, 640) << "the desktop must start at another size than the game's";
  }
  void TearDown() override {
    if (!own.empty()) writeCrtcTables(own);
    if (!runtime.empty()) {
      (void)!system(("rm -rf " + runtime).c_str());
      if (screen.width > 0 && !(readScreenState() == screen))
        (void)!system(("xrandr -s " + std::to_string(screen.width) + "x" + std::to_string(screen.height)).c_str());
    }
  }

  std::string recordPath() const { return ws::displayRecordPath(getenv("DISPLAY")); }
  // The record now; an empty one when there is none.
  ws::DisplayRecord record() const {
    ws::DisplayRecord r;
    ws::readDisplayRecord(recordPath(), &r);
    return r;
  }

  // Within two seconds the server shows the starting tables and mode again,
  // and the record of them is gone.
  ::testing::AssertionResult comesBack() {
    auto end = Clock::now() + std::chrono::seconds(2);
    for (;;) {
      bool tables = readCrtcTables() == start;
      ScreenState now = readScreenState();
      bool record = access(recordPath().c_str(), F_OK) == 0;
      if (tables && now == screen && !record) return ::testing::AssertionSuccess();
      if (Clock::now() > end)
        return ::testing::AssertionFailure() << (tables ? "" : "tables differ; ") << (record ? "record left; " : "")
                                             << "screen " << now.width << "x" << now.height << " mode "
                                             << now.modeWidth << "x" << now.modeHeight;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
};

TEST_F(DisplayGuard, KilledInAFadeOrInFullScreenTheDisplayComesBack) {
  const struct {
    const char *what;  // what the program does when the signal comes
    int sig;
  } cases[] = {{"fade", SIGKILL},   {"fade", SIGHUP},   {"fade", SIGSEGV},   {"fade", SIGABRT},
               {"frames", SIGKILL}, {"frames", SIGHUP}, {"frames", SIGSEGV}, {"frames", SIGABRT}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + strsignal(c.sig));
    Victim victim(c.what);
    ASSERT_TRUE(victim.said(c.what[0] == 'f' && c.what[1] == 'a' ? "fading" : "fullscreen"));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The display is changed at the moment of the kill.
    ScreenState before = readScreenState();
    EXPECT_EQ(before.modeWidth, 640);
    if (c.what[1] == 'a') {
      EXPECT_NE(readCrtcTables(), start);
    }
    EXPECT_TRUE(victim.killWith(c.sig));
    EXPECT_TRUE(comesBack());
  }
  // A clean run after all that starts from, and leaves, the display's own.
  Victim clean("clean");
  ASSERT_TRUE(clean.said("ended"));
  EXPECT_EQ(clean.waitExit(), 0);
  EXPECT_TRUE(comesBack());
}

TEST_F(DisplayGuard, AQuitRequestEndsCleanlyAndRestores) {
  Victim victim("frames");
  ASSERT_TRUE(victim.said("fullscreen"));
  kill(victim.pid, SIGTERM);
  ASSERT_TRUE(victim.said("ended"));
  EXPECT_EQ(victim.waitExit(), 0);
  EXPECT_TRUE(comesBack());
}

TEST_F(DisplayGuard, AStartAfterTheGuardianDiedTooRestoresTheRecordedDisplay) {
  {
    Victim victim("fade");
    ASSERT_TRUE(victim.said("fading"));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The guardian is named in the record; both go at once, as an
    // out-of-memory kill of the session might take them.
    ws::DisplayRecord left = record();
    EXPECT_EQ(left.game.pid, victim.pid) << "no record while the display is changed";
    ASSERT_GT(left.guard.pid, 0);
    kill(left.guard.pid, SIGKILL);
    EXPECT_TRUE(victim.killWith(SIGKILL));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(readCrtcTables(), start) << "nothing was left to restore";
  }
  Victim clean("clean");
  ASSERT_TRUE(clean.said("fullscreen"));
  // The start put the recorded display back before taking its tables.
  EXPECT_EQ(readCrtcTables(), start);
  ASSERT_TRUE(clean.said("ended"));
  EXPECT_EQ(clean.waitExit(), 0);
  EXPECT_TRUE(comesBack());
}

// Two games on one display, each killed or quit, in either order: the
// second takes the first one's record for the desktop's own, not the small
// mode the first left.
TEST_F(DisplayGuard, TwoGamesOnOneDisplayLeaveItAsFound) {
  const struct {
    bool firstEndsFirst, firstKilled, secondKilled;
  } cases[] = {{true, true, true},  {true, false, false},  {true, true, false},  {true, false, true},
               {false, true, true}, {false, false, false}, {false, true, false}, {false, false, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.firstEndsFirst ? "first" : "second") + " ends first; first " +
                 (c.firstKilled ? "killed" : "quits") + ", second " + (c.secondKilled ? "killed" : "quits"));
    Victim first("frames");
    ASSERT_TRUE(first.said("fullscreen"));
    Victim second("frames");
    ASSERT_TRUE(second.said("fullscreen"));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    auto end = [](Victim &v, bool killed) { return killed ? v.killWith(SIGKILL) : v.quit(); };
    if (c.firstEndsFirst) {
      EXPECT_TRUE(end(first, c.firstKilled));
      EXPECT_TRUE(end(second, c.secondKilled));
    } else {
      EXPECT_TRUE(end(second, c.secondKilled));
      EXPECT_TRUE(end(first, c.firstKilled));
    }
    EXPECT_TRUE(comesBack());
  }
}

// A guardian killed on its own is replaced at once; the game then quits
// cleanly (no SIGPIPE on its goodbye) or is killed, and the display comes
// back either way.
TEST_F(DisplayGuard, AGameWhoseGuardianDiedIsGuardedAgain) {
  for (bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "then the game is killed" : "then the game quits");
    Victim victim("frames");
    ASSERT_TRUE(victim.said("fullscreen"));
    const ws::ProcessId guard = record().guard;
    ASSERT_GT(guard.pid, 0);
    kill(guard.pid, SIGKILL);
    auto end = Clock::now() + std::chrono::seconds(2);
    ws::DisplayRecord now;
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      now = record();
    } while ((now.guard == guard || !ws::processAlive(now.guard)) && Clock::now() < end);
    EXPECT_FALSE(now.guard == guard) << "no new guardian";
    EXPECT_TRUE(ws::processAlive(now.guard));
    EXPECT_EQ(now.game.pid, victim.pid);
    EXPECT_TRUE(killed ? victim.killWith(SIGKILL) : victim.quit());
    EXPECT_TRUE(comesBack());
  }
}

// The guardian builds none of the game's objects, goes by a name of its
// own and holds none of the game's streams; the marker without the pipes
// it comes with is no guardian's, and the program runs as asked.
TEST_F(DisplayGuard, TheGuardianIsAProcessOfItsOwn) {
  const std::string built = runtime + "/built";
  setenv("VICTIM_CONSTRUCTED", built.c_str(), 1);
  auto constructions = [&] {
    std::ifstream in(built);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n++;
    return n;
  };
  {
    Victim victim("frames");
    ASSERT_TRUE(victim.said("fullscreen"));
    const pid_t guard = record().guard.pid;
    ASSERT_GT(guard, 0);
    std::ifstream comm("/proc/" + std::to_string(guard) + "/comm");
    std::string name;
    std::getline(comm, name);
    EXPECT_EQ(name, "quarvel-guard");
    EXPECT_TRUE(victim.killWith(SIGKILL));
    // The game's output ends with the game, while its guardian still
    // watches the display settle.
    struct pollfd p = {victim.out, POLLIN, 0};
    char c;
    EXPECT_TRUE(poll(&p, 1, 60) == 1 && read(victim.out, &c, 1) == 0) << "the output stayed open";
    EXPECT_TRUE(comesBack());
  }
  EXPECT_EQ(constructions(), 1);
  setenv("QUARVEL_DISPLAY_GUARD", "1", 1);
  {
    Victim alone("windowed");
    EXPECT_TRUE(alone.said("windowed"));
    EXPECT_TRUE(alone.quit());
  }
  unsetenv("QUARVEL_DISPLAY_GUARD");
  unsetenv("VICTIM_CONSTRUCTED");
  EXPECT_EQ(constructions(), 2);
  EXPECT_NE(access(recordPath().c_str(), F_OK), 0);
}

// A game that dies while its guardian starts: the guardian cannot answer,
// and leaves no record behind to revert what the player sets later.
TEST_F(DisplayGuard, AGuardianWhoseGameDiedAtItsStartLeavesNoRecord) {
  ws::DisplayRecord found;
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  found.server = ws::serverIdentity(d);
  ASSERT_TRUE(ws::captureDisplayState(d, &found.state));
  XCloseDisplay(d);
  found.game = ws::processId(getpid());
  int command[2], answer[2];
  ASSERT_EQ(pipe(command), 0);
  ASSERT_EQ(pipe(answer), 0);
  pid_t guardian = fork();
  if (guardian == 0) {
    // Only the guardian's own ends, at its fixed numbers.
    int c = fcntl(command[0], F_DUPFD, 10), a = fcntl(answer[1], F_DUPFD, 10);
    dup2(c, 3);
    dup2(a, 4);
    close_range(5, ~0u, 0);
    setenv("QUARVEL_DISPLAY_GUARD", std::to_string(getppid()).c_str(), 1);
    execl(QUARVEL_DISPLAY_VICTIM, "quarvel-display-guard", (char *)nullptr);
    _exit(127);
  }
  close(command[0]);
  close(answer[1]);
  close(answer[0]);  // the game is gone before the answer
  FILE *out = fdopen(command[1], "w");
  ASSERT_TRUE(ws::printDisplayRecord(out, found));
  fflush(out);
  int status = 0;
  waitpid(guardian, &status, 0);
  fclose(out);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_NE(access(recordPath().c_str(), F_OK), 0) << "the record stayed";
}

// A record left by a game that died with its guardian is put back on the
// next start only where it fits the server as it is now, and is removed
// either way. The start here is a windowed one: it changes nothing itself.
TEST_F(DisplayGuard, ALeftRecordIsAppliedOnlyWhereItFits) {
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ws::DisplayRecord good;
  good.server = ws::serverIdentity(d);
  ASSERT_TRUE(ws::captureDisplayState(d, &good.state));
  XCloseDisplay(d);
  good.game = {0x3ffffff, 1};
  good.guard = {0x3ffffe, 1};
  // Recorded tables that differ from those shown now.
  for (ws::CrtcState &c : good.state.crtcs)
    for (int ch = 0; ch < 3; ch++)
      for (unsigned short &v : c.gamma[ch]) v = (unsigned short)(v / 2 + 1);
  Tables recorded = readCrtcTables();
  for (size_t i = 0, k = 0; i < good.state.crtcs.size(); i++) {
    if (good.state.crtcs[i].gamma[0].empty()) continue;
    std::vector<uint16_t> *out[3] = {&recorded[k].red, &recorded[k].green, &recorded[k].blue};
    for (int ch = 0; ch < 3; ch++) out[ch]->assign(good.state.crtcs[i].gamma[ch].begin(), good.state.crtcs[i].gamma[ch].end());
    k++;
  }
  auto lit = [](ws::DisplayRecord &r) -> ws::CrtcState & {
    for (ws::CrtcState &c : r.state.crtcs)
      if (c.mode != None) return c;
    return r.state.crtcs[0];
  };
  const struct {
    const char *what;
    bool applied;
    std::function<void(ws::DisplayRecord &)> change;
    std::function<void(const std::string &)> afterWriting;
  } cases[] = {
      {"fits", true, nullptr, nullptr},
      {"its game's id was given out again", true, [](ws::DisplayRecord &r) { r.game = {getpid(), 1}; }, nullptr},
      {"tables all black", false,
       [](ws::DisplayRecord &r) {
         for (ws::CrtcState &c : r.state.crtcs)
           for (int ch = 0; ch < 3; ch++) std::fill(c.gamma[ch].begin(), c.gamma[ch].end(), 0);
       },
       nullptr},
      {"a mode the server lacks", false, [&](ws::DisplayRecord &r) { lit(r).mode = 0x7ffffff; }, nullptr},
      {"an output the server lacks", false, [&](ws::DisplayRecord &r) { lit(r).outputs = {0x7ffffff}; }, nullptr},
      {"an earlier server", false, [](ws::DisplayRecord &r) { r.server = "0123"; }, nullptr},
      {"a screen beyond the server's range", false, [](ws::DisplayRecord &r) { r.state.width = 1 << 20; }, nullptr},
      {"readable by others", false, nullptr, [](const std::string &path) { chmod(path.c_str(), 0644); }},
      {"truncated", false, nullptr, [](const std::string &path) { (void)!truncate(path.c_str(), 200); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ws::DisplayRecord r = good;
    if (c.change) c.change(r);
    ASSERT_TRUE(ws::writeDisplayRecord(recordPath(), r));
    if (c.afterWriting) c.afterWriting(recordPath());
    Victim victim("windowed");
    ASSERT_TRUE(victim.said("windowed"));
    EXPECT_EQ(readCrtcTables(), c.applied ? recorded : start);
    EXPECT_EQ(readScreenState(), screen);
    EXPECT_NE(access(recordPath().c_str(), F_OK), 0) << "the record stayed";
    EXPECT_TRUE(victim.quit());
    writeCrtcTables(start);
  }
}

// A windowed game leaves the colours alone: tables a night-light tool set
// while it ran stay set after it.
TEST_F(DisplayGuard, AWindowedGameLeavesTheColoursAlone) {
  Victim victim("windowed");
  ASSERT_TRUE(victim.said("windowed"));
  Tables warmer = start;
  for (CrtcTable &t : warmer)
    for (uint16_t &v : t.blue) v = (uint16_t)(v / 2);
  ASSERT_TRUE(writeCrtcTables(warmer));
  EXPECT_TRUE(victim.quit());
  EXPECT_EQ(readCrtcTables(), warmer);
}

// On a desktop whose screen is larger than its mode, with or without
// panning, a clean quit leaves it as exactly as a kill.
TEST_F(DisplayGuard, AScreenLargerThanItsModeComesBackAfterAQuitOrAKill) {
  const std::string output = "$(xrandr | awk '/ connected/{print $1; exit}')";
  const struct {
    const char *what, *layout;
  } desktops[] = {{"1024x768 on 1280x1024", "--fb 1280x1024 --output OUTPUT --mode 1024x768"},
                  {"panning", "--output OUTPUT --mode 1024x768 --panning 1280x1024"}};
  for (const auto &desk : desktops) {
    std::string layout = desk.layout;
    layout.replace(layout.find("OUTPUT"), 6, output);
    ASSERT_EQ(system(("xrandr " + layout).c_str()), 0) << desk.what;
    screen = readScreenState();
    ASSERT_EQ(screen.width, 1280);
    for (bool killed : {false, true}) {
      SCOPED_TRACE(std::string(desk.what) + (killed ? ", killed" : ", quit"));
      Victim victim("frames");
      ASSERT_TRUE(victim.said("fullscreen"));
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      EXPECT_TRUE(killed ? victim.killWith(SIGKILL) : victim.quit());
      EXPECT_TRUE(comesBack());
    }
    (void)!system(("xrandr --output " + output + " --panning 0x0 --mode 1280x1024 --fb 1280x1024").c_str());
  }
  screen = readScreenState();
}

// In the test's own process: a message shown while the display is faded
// comes on the display's own tables.
std::vector<Tables> gTablesAtMessage;
void sinkReadingTables(const char *, const char *) { gTablesAtMessage.push_back(readCrtcTables()); }

TEST_F(DisplayGuard, AFailureMessageComesOnRestoredTables) {
  KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  ASSERT_TRUE(w->createGameWindow(640, 480, 16, false, "faded"));
  EXPECT_GT(ws::displayGuardPid(), 0);
  for (float v = 1.0f; v >= 0.0f; v -= 0.001f) w->fadeToIntensity(v);
  appsvc::setMessageSink(sinkReadingTables);
  KMiscTools::messageBox("something failed", "");
  appsvc::setMessageSink(nullptr);
  ASSERT_EQ(gTablesAtMessage.size(), 1u);
  EXPECT_EQ(gTablesAtMessage[0], start);
  delete w;
  EXPECT_EQ(ws::displayGuardPid(), 0);
  EXPECT_TRUE(comesBack());
}

}  // namespace
