// However a program on the engine ends, the display comes back as it was:
// a small program is killed while it fades the display and while it holds
// the full screen, and the tables and the mode are read back over a
// connection of the test's own. These need a display that really switches
// modes and keeps CRTC gamma tables: Xorg with the dummy driver, named by
// QUARVEL_XORG_DISPLAY.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "KMiscTools.h"
#include "support/CrtcTables.h"
#include "support/TestWindow.h"
#include "window/KWindowGL.h"
#include "window/WindowSystemTesting.h"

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
  // Waits up to ten seconds for the line.
  bool said(const std::string &line) {
    std::string got;
    auto end = Clock::now() + std::chrono::seconds(10);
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

  std::string recordPath() const {
    std::string name = getenv("DISPLAY");
    for (char &c : name)
      if (!isalnum((unsigned char)c)) c = '_';
    return runtime + "/quarvel-display-" + name;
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
    FILE *record = fopen(recordPath().c_str(), "r");
    ASSERT_NE(record, nullptr) << "no record while the display is changed";
    long game = 0, guard = 0;
    ASSERT_EQ(fscanf(record, "quarvel-display 1 owner %ld %ld", &game, &guard), 2);
    fclose(record);
    EXPECT_EQ(game, victim.pid);
    ASSERT_GT(guard, 0);
    kill((pid_t)guard, SIGKILL);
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
