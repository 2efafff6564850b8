// The digits on the panel and the best-score file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "GameFixture.h"
#include "KMiscTools.h"
#include "support/Files.h"

// What the save asks of the system, seen by definitions of the test's own
// that the game's code links against before the C library's.
std::vector<mode_t> gSyncedKinds;  // S_IFREG, S_IFDIR, ... in the order synced
int gUmaskCalls = 0;
extern "C" int fsync(int fd) {
  struct stat st;
  gSyncedKinds.push_back(fstat(fd, &st) == 0 ? st.st_mode & S_IFMT : 0);
  return (int)syscall(SYS_fsync, fd);
}
extern "C" mode_t umask(mode_t mask) {
  gUmaskCalls++;
  return (mode_t)syscall(SYS_umask, mask);
}

namespace {

using ScoresTest = GameTest;

std::vector<float> glyphStarts(const RecordingGraphic &g) {
  std::vector<float> xs;
  for (const DrawCall &c : g.calls) xs.push_back(c.x);
  return xs;
}

TEST_F(ScoresTest, NumbersAreRightAlignedGlyphByGlyph) {
  struct Case {
    long value;
    std::vector<float> starts;
  } cases[] = {
      {0, {622}},
      {1234, {594, 601, 612, 624}},
      {7, {625}},
      {-5, {624}},  // a minus sign has no glyph: not drawn, no room taken
  };
  for (const Case &c : cases) {
    sprites.calls.clear();
    displayValue(c.value, 635, 333);
    EXPECT_EQ(glyphStarts(sprites), c.starts) << c.value;
    for (const DrawCall &d : sprites.calls) {
      EXPECT_EQ(d.y, 333);
      EXPECT_EQ(d.sy1, 154);
      EXPECT_EQ(d.sy2, 171);
    }
  }
  sprites.calls.clear();
  displayValue(0, 635, 259);
  ASSERT_EQ(sprites.calls.size(), 1u);
  EXPECT_EQ(sprites.calls[0].sx1, 10);
  EXPECT_EQ(sprites.calls[0].sx2, 23);
}

TEST_F(ScoresTest, OnlyDigitsHaveGlyphs) {
  for (int i = 0; i < 10; i++) EXPECT_EQ(getCIndex((char)('0' + i)), i);
  for (char c : {'-', ' ', 'a', '\0', '/', ':'}) EXPECT_EQ(getCIndex(c), -1) << (int)c;
}

// The best-score file in a package folder of the test's own.
class ScoreFileTest : public GameTest {
protected:
  std::string dir, file;
  char savedApp[260], savedFile[260];
  void SetUp() override {
    GameTest::SetUp();
    char tmpl[] = "/tmp/quarvel-scores-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_EQ(system(("mkdir -p " + dir + "/Contents/Resources").c_str()), 0);
    file = dir + "/Contents/Resources/scores.raw";
    memcpy(savedApp, KMiscTools::currentAppPath, 260);
    memcpy(savedFile, KMiscTools::currentFilePath, 260);
    snprintf(KMiscTools::currentAppPath, 260, "%s", dir.c_str());
    snprintf(KMiscTools::currentFilePath, 260, "/tmp");
    KMiscTools::setFileSource(true);
    prefs = {0, 0};
  }
  void TearDown() override {
    memcpy(KMiscTools::currentAppPath, savedApp, 260);
    memcpy(KMiscTools::currentFilePath, savedFile, 260);
    ASSERT_EQ(system(("rm -rf " + dir).c_str()), 0);
    GameTest::TearDown();
  }
  void write(const std::vector<uint8_t> &bytes) { writeFileAt(file, bytes); }
  std::vector<uint8_t> read() { return readFile(file); }
};

struct FileCase {
  const char *name;
  bool exists;
  std::vector<uint8_t> before;
  int highscoreRead, runCountRead;
  int scoreReached;
  std::vector<uint8_t> after;
  bool pageOpens;
};

TEST_F(ScoreFileTest, ReadAtStartWrittenAtExit) {
  const FileCase cases[] = {
      {"no file", false, {}, 0, 0, 12, {0, 0, 0, 12, 0, 0, 0, 1}, false},
      {"run count 25", true, {0, 0, 0, 5, 0, 0, 0, 25}, 5, 10, 3, {0, 0, 0, 5, 0, 0, 0, 10}, true},
      {"four bytes", true, {0, 0, 0, 9}, 9, 0, 0, {0, 0, 0, 9, 0, 0, 0, 1}, false},
      {"empty", true, {}, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}, false},
      {"byte order", true, {0, 0, 1, 2, 0, 0, 0, 0}, 258, 0, 0, {0, 0, 1, 2, 0, 0, 0, 1}, false},
      {"seven runs", true, {0, 0, 0, 1, 0, 0, 0, 7}, 1, 7, 0, {0, 0, 0, 1, 0, 0, 0, 8}, false},
      {"eight runs", true, {0, 0, 0, 1, 0, 0, 0, 8}, 1, 8, 0, {0, 0, 0, 1, 0, 0, 0, 9}, true},
      {"ten runs", true, {0, 0, 0, 1, 0, 0, 0, 10}, 1, 10, 0, {0, 0, 0, 1, 0, 0, 0, 10}, true},
      {"negative run count", true, {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE}, 1, 0, 0, {0, 0, 0, 1, 0, 0, 0, 1}, false},
      {"longer file", true, {0, 0, 0, 4, 0, 0, 0, 2, 0xAA}, 4, 2, 0, {0, 0, 0, 4, 0, 0, 0, 3}, false},
  };
  for (const FileCase &c : cases) {
    SCOPED_TRACE(c.name);
    unlink(file.c_str());
    if (c.exists) write(c.before);
    prefs = {0, 0};
    gHighscore = 0;
    loadScores();
    EXPECT_EQ(gHighscore, c.highscoreRead);
    EXPECT_EQ(prefs.runCount, c.runCountRead);
    if (c.scoreReached > gHighscore) gHighscore = c.scoreReached;
    saveScores();
    EXPECT_EQ(read(), c.after);
    EXPECT_EQ(publisherPageDue(), c.pageOpens);
  }
}

TEST_F(ScoreFileTest, TheBestScoreReadIsOnThePanelFromTheFirstFrame) {
  write({0, 0, 1, 2, 0, 0, 0, 3});
  gHighscore = 0;
  loadScores();
  frame();
  // 258 right-aligned to 635 at y 259: '2' '5' '8', 11 + 11 + 12 wide.
  std::vector<float> starts;
  for (const DrawCall &d : sprites.calls)
    if (d.sy1 == 154 && d.y == 259) starts.push_back(d.x);
  EXPECT_EQ(starts, (std::vector<float>{601, 612, 623}));
}

// Names in a folder, sorted.
std::vector<std::string> listing(const std::string &dir) {
  std::vector<std::string> names;
  FILE *p = popen(("ls -A '" + dir + "'").c_str(), "r");
  char line[512];
  while (p && fgets(line, sizeof line, p)) names.push_back(std::string(line, strcspn(line, "\n")));
  if (p) pclose(p);
  return names;
}

// Lines of what the block wrote to standard error, caught in a pipe (which,
// unlike a file, no file-size limit stops).
template <typename Body>
std::vector<std::string> stderrLines(Body body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  fflush(stderr);
  int saved = dup(2);
  dup2(fds[1], 2);
  close(fds[1]);
  body();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string all;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) all.append(buf, n);
  close(fds[0]);
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < all.size(); at = end + 1) {
    end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    lines.push_back(all.substr(at, end - at));
  }
  return lines;
}

// A write that fails halfway (a full disk, here a file-size limit of 0 that
// holds even for root) keeps the stored file, counts the run, says so once
// and leaves no temporary file behind.
TEST_F(ScoreFileTest, AFailedWriteKeepsTheOldFileAndSaysSoOnce) {
  write({0, 0, 0, 40, 0, 0, 0, 2});
  loadScores();
  gHighscore = 50;
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit none = {0, old.rlim_max};
  void (*oldSignal)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  std::vector<std::string> said = stderrLines([] { saveScores(); });
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);

  EXPECT_EQ(read(), (std::vector<uint8_t>{0, 0, 0, 40, 0, 0, 0, 2}));
  EXPECT_EQ(prefs.runCount, 3);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Quarvel: the best score cannot be saved in " + file + ": File too large.");
  EXPECT_EQ(listing(dir + "/Contents/Resources"), (std::vector<std::string>{"scores.raw"}));
}

// Something other than a regular file where the best score belongs is passed
// over at start (a FIFO must not hold the game until someone writes to it)
// and left as it is at exit, with one line saying the score was not saved.
TEST_F(ScoreFileTest, SomethingOtherThanAFileInItsPlaceIsPassedOverAndKept) {
  struct Case {
    const char *name;
    int (*make)(const char *path);
  } cases[] = {
      {"FIFO", [](const char *p) { return mkfifo(p, 0644); }},
      {"folder", [](const char *p) { return mkdir(p, 0755); }},
      // A link to a file that holds a score of its own: neither read nor
      // replaced.
      {"link", [](const char *p) { return symlink((std::string(p) + ".elsewhere").c_str(), p); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string elsewhere = file + ".elsewhere";
    ASSERT_TRUE(writeFileAt(elsewhere, {0, 0, 0, 5, 0, 0, 0, 1}));
    ASSERT_EQ(c.make(file.c_str()), 0);
    prefs = {7, 7};
    gHighscore = 0;
    // A blocked open would hang here: the alarm ends the test program instead.
    alarm(20);
    loadScores();
    alarm(0);
    EXPECT_EQ(gHighscore, 0);
    EXPECT_EQ(prefs.runCount, 0);
    gHighscore = 9;
    std::vector<std::string> said = stderrLines([] { saveScores(); });
    EXPECT_EQ(said, (std::vector<std::string>{"Quarvel: the best score cannot be saved in " + file +
                                              ": something other than a file is in its place."}));
    struct stat st;
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode));
    EXPECT_EQ(listing(dir + "/Contents/Resources"), (std::vector<std::string>{"scores.raw", "scores.raw.elsewhere"}));
    EXPECT_EQ(readFile(elsewhere), (std::vector<uint8_t>{0, 0, 0, 5, 0, 0, 0, 1}));
    ASSERT_EQ(remove(file.c_str()), 0);
    ASSERT_EQ(remove(elsewhere.c_str()), 0);
  }
}

// The new file, then the folder that holds its new name, are on the disk
// before the save ends; the file gets the player's umask without the
// process's own ever being changed (another thread would make its files
// open to all meanwhile).
TEST_F(ScoreFileTest, TheSaveReachesTheDiskAndLeavesTheUmaskAlone) {
  const mode_t old = umask(027);
  gSyncedKinds.clear();
  gUmaskCalls = 0;
  gHighscore = 12;
  EXPECT_EQ(stderrLines([] { saveScores(); }), (std::vector<std::string>{}));
  EXPECT_EQ(gUmaskCalls, 0);
  EXPECT_EQ(gSyncedKinds, (std::vector<mode_t>{S_IFREG, S_IFDIR}));
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(read(), (std::vector<uint8_t>{0, 0, 0, 12, 0, 0, 0, 1}));
}

// The save's new file is made fresh: a link planted at the name the new file
// once had is never followed, so what it points at stays as it was.
TEST_F(ScoreFileTest, ALinkPlantedBesideTheFileIsNeverFollowed) {
  std::string victim = dir + "/victim";
  ASSERT_TRUE(writeFileAt(victim, {'k', 'e', 'e', 'p'}));
  ASSERT_EQ(symlink(victim.c_str(), (file + ".new").c_str()), 0);
  write({0, 0, 0, 3, 0, 0, 0, 1});
  loadScores();
  gHighscore = 4;
  EXPECT_EQ(stderrLines([] { saveScores(); }), (std::vector<std::string>{}));
  EXPECT_EQ(read(), (std::vector<uint8_t>{0, 0, 0, 4, 0, 0, 0, 2}));
  EXPECT_EQ(readFile(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  struct stat st;
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(listing(dir + "/Contents/Resources"), (std::vector<std::string>{"scores.raw", "scores.raw.new"}));
}

// Sets or clears an environment variable for one scope.
struct EnvSetting {
  std::string name, old;
  bool had;
  EnvSetting(const char *n, const char *value) : name(n) {
    const char *v = getenv(n);
    had = v != nullptr;
    if (had) old = v;
    if (value) setenv(n, value, 1);
    else unsetenv(n);
  }
  ~EnvSetting() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
};

TEST(PlayerDataFolder, FollowsTheBaseFolderRules) {
  struct Case {
    const char *xdgDataHome, *home, *folder;
  } cases[] = {
      {"/data/pat", "/home/pat", "/data/pat/quarvel"},
      {nullptr, "/home/pat", "/home/pat/.local/share/quarvel"},
      {"", "/home/pat/", "/home/pat/.local/share/quarvel"},
      {"relative/data", "/home/pat", "/home/pat/.local/share/quarvel"},
      {nullptr, "/", "/.local/share/quarvel"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " + c.home);
    EnvSetting xdg("XDG_DATA_HOME", c.xdgDataHome), home("HOME", c.home);
    EXPECT_EQ(playerDataFolder(), c.folder);
  }
}

TEST_F(ScoreFileTest, AnInstalledCopyKeepsItsFileInThePlayersDataFolder) {
  ASSERT_TRUE(writeFileAt(dir + "/Contents/Resources/installed", {}));
  EXPECT_TRUE(installedCopy());
  std::string data = dir + "/home/.local/share";
  EnvSetting xdg("XDG_DATA_HOME", data.c_str());
  std::string kept = data + "/quarvel/scores.raw";

  for (int run = 1; run <= 2; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    gHighscore = 0;
    loadScores();
    EXPECT_EQ(prefs.runCount, run - 1);
    if (run == 1) gHighscore = 17;
    else EXPECT_EQ(gHighscore, 17);
    saveScores();
    EXPECT_EQ(readFile(kept), (std::vector<uint8_t>{0, 0, 0, 17, 0, 0, 0, (uint8_t)run}));
  }
  struct stat st;
  ASSERT_EQ(stat((data + "/quarvel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The package folder is as it was installed.
  EXPECT_EQ(listing(dir + "/Contents/Resources"), (std::vector<std::string>{"installed"}));
}

TEST_F(ScoreFileTest, AnInstalledCopyWithoutADataFolderSavesNothingAndStillCounts) {
  ASSERT_TRUE(writeFileAt(dir + "/Contents/Resources/installed", {}));
  // Where the data folder would go is a file: no folder can be made there.
  ASSERT_TRUE(writeFileAt(dir + "/blocked", {1}));
  EnvSetting xdg("XDG_DATA_HOME", (dir + "/blocked").c_str());
  loadScores();
  gHighscore = 5;
  std::vector<std::string> said = stderrLines([] { saveScores(); });
  EXPECT_EQ(said, (std::vector<std::string>{"Quarvel: the best score cannot be saved in " + dir +
                                            "/blocked/quarvel/scores.raw: Not a directory."}));
  EXPECT_EQ(prefs.runCount, 1);
  EXPECT_EQ(readFile(dir + "/blocked"), (std::vector<uint8_t>{1}));
  EXPECT_EQ(listing(dir + "/Contents/Resources"), (std::vector<std::string>{"installed"}));
}

}  // namespace
