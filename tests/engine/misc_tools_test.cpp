/*
 * Checks the engine's small helpers: file paths built from an app base or a parent base, byte
 * flipping, millisecond and microsecond clock readings, frame timings, messages and web-page
 * opening. The path tests share the static bases and one result buffer, so each sets the bases
 * itself through setBases before building paths. The clock tests swap in fakeClock through
 * appsvc::setClock and put the real clock back with nullptr. FrameTimes expects no frame presented
 * yet in this process, so it depends on running before anything else calls framePresented.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "AppServices.h"
#include "KMiscTools.h"
#include "window/FrameMark.h"
#include "support/TestWindow.h"

namespace {

// Both bases are written with a cap of 260 bytes, so at most 259 characters are kept before the
// terminator.
void setBases(const char *app, const char *parent) {
  snprintf(KMiscTools::currentAppPath, 260, "%s", app);
  snprintf(KMiscTools::currentFilePath, 260, "%s", parent);
}

struct PathCase {
  bool inPackage;
  const char *name;
  const char *expected;
};

TEST(MakeFilePath, BuildsPathsFromEitherBase) {
  setBases("/Apps/Game.app", "/Apps");
  // In-package names go under the app base plus "/Contents/Resources/", the others under the
  // parent base. Backslashes turn into slashes, and a leading backslash is dropped. An empty name
  // yields the bare resource folder.
  const PathCase cases[] = {
      {true, "data\\panel.tga", "/Apps/Game.app/Contents/Resources/data/panel.tga"},
      {true, "data/panel.tga", "/Apps/Game.app/Contents/Resources/data/panel.tga"},
      {false, "scores.raw", "/Apps/scores.raw"},
      {false, "\\scores.raw", "/Apps/scores.raw"},
      {true, "\\/tmp/x.tga", "/tmp/x.tga"},
      {false, "/abs\\dir\\file.ogg", "/abs/dir/file.ogg"},
      {true, "", "/Apps/Game.app/Contents/Resources/"},
  };
  for (const PathCase &c : cases) {
    KMiscTools::setFileSource(c.inPackage);
    EXPECT_STREQ(KMiscTools::makeFilePath(c.name), c.expected) << c.name;
  }
}

// makeFilePath returns the same static buffer every time, so a caller that needs an earlier result
// must copy it before the next call.
TEST(MakeFilePath, SharesOneBufferAndCutsAt259) {
  setBases("/Apps/Game.app", "/Apps");
  KMiscTools::setFileSource(false);
  char *first = KMiscTools::makeFilePath("a");
  char *second = KMiscTools::makeFilePath("b");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "/Apps/b");

  // "/Apps/" plus 400 characters makes 406, so the result is cut to 259. The backslash at index
  // 100 of the name lands at index 106 of the result.
  std::string longName(400, 'x');
  longName[100] = '\\';
  const char *cut = KMiscTools::makeFilePath(longName.c_str());
  ASSERT_EQ(strlen(cut), 259u);
  EXPECT_EQ(std::string(cut).substr(0, 6), "/Apps/");
  EXPECT_EQ(cut[6 + 100], '/');  // backslashes are turned even in a cut path
}

// For an executable at /a/b/c, the app base is /a/b and the parent base is /a.
TEST(InitMiscTools, FindsThePackageFromTheExecutableOnce) {
  setBases("", "");
  KMiscTools::initMiscTools();
  char exe[4096];
  ASSERT_TRUE(appsvc::executablePath(exe, sizeof exe));
  std::string e(exe);
  std::string app = e.substr(0, e.rfind('/'));
  std::string parent = app.substr(0, app.rfind('/'));
  EXPECT_EQ(KMiscTools::currentAppPath, app);
  EXPECT_EQ(KMiscTools::currentFilePath, parent);

  setBases("/changed", "/changed-parent");
  KMiscTools::initMiscTools();  // filled already: left alone
  EXPECT_STREQ(KMiscTools::currentAppPath, "/changed");
}

TEST(ByteOrder, FlipsShortsAndLongs) {
  EXPECT_EQ(KMiscTools::flipShort(0x0102), 0x0201);
  // 0x80FF flips to 0xFF80, which is negative as a short, so the sign must come out of the swap.
  EXPECT_EQ(KMiscTools::flipShort((short)0x80FF), (short)0xFF80);
  EXPECT_LT(KMiscTools::flipShort((short)0x80FF), 0);
  EXPECT_EQ(KMiscTools::flipLong(0x01020304), 0x04030201);
  EXPECT_EQ(KMiscTools::flipLong((int32_t)0xFF000080), (int32_t)0x800000FF);
}

uint64_t gFakeMicros = 0;
uint64_t fakeClock() { return gFakeMicros; }

// The low 32 bits of the microsecond count are divided by 1000. For example, (1<<32)-1 gives
// 4294967295 / 1000 = 4294967, and (7<<32)+123456 keeps only 123456, giving 123.
TEST(GetMilliseconds, UsesTheLow32BitsOfTheMicrosecondCount) {
  appsvc::setClock(fakeClock);
  const struct {
    uint64_t micros;
    uint32_t ms;
  } cases[] = {
      {0, 0}, {999, 0}, {1000, 1}, {(1ull << 32) + 5000, 5}, {(1ull << 32) - 1, 4294967}, {(7ull << 32) + 123456, 123},
  };
  for (auto &c : cases) {
    gFakeMicros = c.micros;
    EXPECT_EQ(KMiscTools::getMilliseconds(), c.ms) << c.micros;
  }
  appsvc::setClock(nullptr);
  // With the real clock back, a 20 ms sleep must read between 19 and 999 ms.
  uint32_t a = KMiscTools::getMilliseconds();
  usleep(20000);
  uint32_t b = KMiscTools::getMilliseconds();
  EXPECT_GE(b - a, 19u);
  EXPECT_LT(b - a, 1000u);
}

TEST(GetMicroseconds, KeepsAll64BitsOfTheClock) {
  appsvc::setClock(fakeClock);
  for (uint64_t micros : {(5ull << 32) + 7, (1ull << 32) - 1, ~0ull}) {
    gFakeMicros = micros;
    EXPECT_EQ(KMiscTools::getMicroseconds(), micros);
  }
  appsvc::setClock(nullptr);
}

// One present gives a time to measure from but no whole frame yet. The second present closes a
// frame that is at least as long as the wait already seen.
TEST(FrameTimes, RunFromEachPresent) {
  // Before any present there is no frame to measure from.
  EXPECT_EQ(KMiscTools::getMicrosecondsSinceFrame(), 0u);
  EXPECT_EQ(KMiscTools::getFrameMicroseconds(), 0u);
  framemark::framePresented();
  EXPECT_EQ(KMiscTools::getFrameMicroseconds(), 0u);
  usleep(20000);
  const uint64_t since = KMiscTools::getMicrosecondsSinceFrame();
  EXPECT_GE(since, 19000u);
  EXPECT_LT(since, 1000000u);
  framemark::framePresented();
  const uint64_t frame = KMiscTools::getFrameMicroseconds();
  EXPECT_GE(frame, since);
  EXPECT_LT(frame, 1000000u);
  EXPECT_LT(KMiscTools::getMicrosecondsSinceFrame(), frame);
}

TEST(GameName, TitlesWhatTheEngineWritesToStandardError) {
  // No sink and no display: the message goes to standard error under the
  // game's name, and back under the engine's once the name is cleared.
  const char *display = getenv("DISPLAY");
  std::string saved = display ? display : "";
  // DISPLAY is unset so the message goes to standard error as "prefix first second". An empty or
  // null game name falls back to the "Quarvel: " prefix.
  unsetenv("DISPLAY");
  const struct {
    const char *name, *prefix;
  } cases[] = {{"Brick Lab", "Brick Lab: "}, {"", "Quarvel: "}, {nullptr, "Quarvel: "}};
  for (const auto &c : cases) {
    KMiscTools::setGameName(c.name);
    testing::internal::CaptureStderr();
    KMiscTools::messageBox("first", "second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.prefix) + "first second\n");
  }
  // DISPLAY is restored only if it was set before, so later tests see the same environment.
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST(MessageBox, PassesBothTextsWithNullShownAsEmpty) {
  // Each message is captured as "title|text", with a null text shown as empty.
  CapturedMessages captured;
  KMiscTools::messageBox("erreur", nullptr);
  KMiscTools::messageBox(nullptr, "detail");
  ASSERT_EQ(captured.list().size(), 2u);
  EXPECT_EQ(captured.list()[0], "erreur|");
  EXPECT_EQ(captured.list()[1], "|detail");
}

TEST(LaunchURL, StartsTheOpenerWithTheAddressAndNothingForNull) {
  // A stand-in opener on PATH records what it was asked to open.
  char dir[] = "/tmp/quarvel-url-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string log = std::string(dir) + "/log";
  std::string opener = std::string(dir) + "/xdg-open";
  {
    std::ofstream f(opener);
    f << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " << log << "\n";
  }
  chmod(opener.c_str(), 0755);
  std::string oldPath = getenv("PATH");
  setenv("PATH", (std::string(dir) + ":" + oldPath).c_str(), 1);

  // The null call must start no opener, so the log must end up holding only the one address.
  KMiscTools::launchURL(nullptr, true);
  KMiscTools::launchURL("https://quarvel.example.com/?a=1&b=$(touch pwned)", true);
  // The opener runs apart from the test, so the loop waits up to two seconds for the log to
  // appear. A further 50 ms gives any second line time to arrive.
  for (int i = 0; i < 100 && access(log.c_str(), F_OK) != 0; i++) usleep(20000);
  usleep(50000);
  setenv("PATH", oldPath.c_str(), 1);

  std::ifstream in(log);
  std::string line, all;
  while (std::getline(in, line)) all += line + "\n";
  // The address reaches the opener whole, as one argument. Its $( ) is never run by a shell, so no
  // file named pwned appears.
  EXPECT_EQ(all, "https://quarvel.example.com/?a=1&b=$(touch pwned)\n");
  EXPECT_NE(access("pwned", F_OK), 0);
}

}  // namespace
