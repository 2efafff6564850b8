// Quarvel installed the way a player gets it: `cmake --install` into a fresh
// prefix, and the Debian package that CPack makes, unpacked into a root of
// its own. Each is started from / through its link (bin/quarvel, or
// games/quarvel in the package, as Debian keeps games), with a fresh
// home folder, and must keep the best score there and nowhere else.
#include <gtest/gtest.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/PanelShown.h"
#include "support/Files.h"
#include "support/ScreenShot.h"

namespace {

const char *const kAppId = "com.example.quarvel";
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
const std::string kPackage = "lib/quarvel/Quarvel";  // under the prefix

bool run(const std::string &cmd) { return system(cmd.c_str()) == 0; }

// The lines of a command's output, sorted.
std::vector<std::string> lines(const std::string &cmd) {
  std::vector<std::string> out;
  std::istringstream all(commandOutput(cmd));
  for (std::string line; std::getline(all, line);) out.push_back(line);
  std::sort(out.begin(), out.end());
  return out;
}

// A temporary folder that every user may enter, removed at the end.
struct TempRoot {
  std::string dir;
  TempRoot() {
    char tmpl[] = "/tmp/quarvel-install-XXXXXX";
    if (!mkdtemp(tmpl)) {
      ADD_FAILURE() << "no temporary folder";
      return;
    }
    dir = tmpl;
    chmod(dir.c_str(), 0755);
  }
  ~TempRoot() {
    if (!dir.empty()) run("rm -rf '" + dir + "'");
  }
};

// Every entry under a folder with its kind, size, mode, owner and
// modification time: a file made, changed or removed there (even one made
// and removed again, through its folder's time) changes this.
std::string snapshot(const std::string &dir) {
  return commandOutput("cd '" + dir + "' && find . -printf '%p %y %s %m %u %T@\\n' | sort");
}

// Someone who plays, with a fresh home folder: the test's own user, or when
// asked for and the tests run as root, `nobody`.
struct Player {
  uid_t uid = getuid();
  gid_t gid = getgid();
  bool switchUser = false;
  std::string home;

  Player(const std::string &homeFolder, bool unprivileged) : home(homeFolder) {
    EXPECT_EQ(mkdir(home.c_str(), 0700), 0) << home;
    if (!unprivileged || geteuid() != 0) return;
    const passwd *pw = getpwnam("nobody");
    if (!pw) return;  // no such account: root plays, which must write no more either
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    switchUser = true;
    EXPECT_EQ(chown(home.c_str(), uid, gid), 0);
  }

  std::string scoresFile() const { return home + "/.local/share/quarvel/scores.raw"; }

  // Starts the game as this player from /, in a plain desktop environment.
  bool start(GameProcess &game, const std::string &binary) const {
    std::vector<std::string> args = {binary};
    if (switchUser)
      args = {"setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid), "--clear-groups", binary};
    const char *display = getenv("DISPLAY");
    std::vector<std::string> env = {"HOME=" + home, "PATH=/usr/local/bin:/usr/bin:/bin", "SDL_AUDIODRIVER=dummy",
                                    std::string("DISPLAY=") + (display ? display : "")};
    return game.start(args, env, "/");
  }
};

// One run as a player: the game opens its window and shows its pictures,
// then Escape on the title screen ends it with status 0.
void playOnce(const Player &player, const std::string &binary) {
  GameProcess game;
  ASSERT_TRUE(player.start(game, binary));
  std::string id = findWindow("Quarvel");
  ASSERT_FALSE(id.empty()) << "no window";
  ScreenShot s;
  bool shown = false;
  for (int i = 0; i < 100 && !shown; i++, usleep(100000)) shown = s.grab() && panelShown(s) > 0.9;
  EXPECT_TRUE(shown) << "the game's pictures never showed";
  ASSERT_TRUE(quitWithEscape(game, id)) << "still running after Escape";
  ASSERT_TRUE(WIFEXITED(game.status));
  EXPECT_EQ(WEXITSTATUS(game.status), 0);
}

// Two runs from an installed tree: the best-score file appears in the
// player's data folder, counts both runs, and the tree stays as installed.
void playTwiceKeepingScoresAtHome(const std::string &tree, const std::string &link, const Player &player) {
  std::string before = snapshot(tree);
  for (int runNumber = 1; runNumber <= 2; runNumber++) {
    SCOPED_TRACE("run " + std::to_string(runNumber));
    playOnce(player, tree + "/" + link);
    EXPECT_EQ(snapshot(tree), before) << "the installed tree changed";
    EXPECT_EQ(readFile(player.scoresFile()), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, (uint8_t)runNumber}));
    struct stat st;
    ASSERT_EQ(stat(player.scoresFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, player.uid);
  }
}

// What an install into `prefix` must hold, and nothing else: no replay tool,
// no examples. `link` is where the command stands.
std::vector<std::string> expectedFiles(const std::string &link) {
  std::vector<std::string> files = {link,
                                    kPackage + "/quarvel",
                                    "share/man/man6/quarvel.6.gz",
                                    "share/doc/quarvel/copyright",
                                    "share/doc/quarvel/changelog.gz",
                                    kPackage + "/Contents/Resources/installed",
                                    std::string("share/applications/") + kAppId + ".desktop",
                                    std::string("share/metainfo/") + kAppId + ".metainfo.xml"};
  for (const std::string &d : lines("ls '" QUARVEL_DATA_DIR "'")) files.push_back(kPackage + "/Contents/Resources/data/" + d);
  for (int size : kIconSizes) {
    std::string dim = std::to_string(size) + "x" + std::to_string(size);
    files.push_back("share/icons/hicolor/" + dim + "/apps/" + kAppId + ".png");
  }
  std::sort(files.begin(), files.end());
  return files;
}

class Installed : public ::testing::Test {
protected:
  TempRoot root;
  std::string prefix;
  void SetUp() override {
    prefix = root.dir + "/prefix";
    // The game's part of the install: the engine for developers is checked
    // in dev_install_e2e_test.
    ASSERT_TRUE(run("'" CMAKE_COMMAND_PATH "' --install '" QUARVEL_BUILD_DIR "' --component game --prefix '" + prefix +
                    "' >/dev/null"));
  }
};

TEST_F(Installed, HoldsThePackageFolderTheLinkAndTheDesktopFilesOnly) {
  EXPECT_EQ(lines("cd '" + prefix + "' && find . ! -type d -printf '%P\\n'"), expectedFiles("bin/quarvel"));

  // The link is relative, so the tree can move, and leads to the package
  // folder's executable, where the game finds its data.
  char target[PATH_MAX] = {0};
  ASSERT_GT(readlink((prefix + "/bin/quarvel").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, ("../" + kPackage + "/quarvel").c_str());
  char viaLink[PATH_MAX], direct[PATH_MAX];
  ASSERT_NE(realpath((prefix + "/bin/quarvel").c_str(), viaLink), nullptr);
  ASSERT_NE(realpath((prefix + "/" + kPackage + "/quarvel").c_str(), direct), nullptr);
  EXPECT_STREQ(viaLink, direct);
  EXPECT_EQ(access(direct, X_OK), 0);

  // The desktop's own validators accept the entry, and the metadata with the
  // entry it names as the way to start the game.
  std::string desktop = prefix + "/share/applications/" + kAppId + ".desktop";
  EXPECT_EQ(commandOutput("desktop-file-validate '" + desktop + "' 2>&1; echo $?"), "0");
  std::string validateTree = "appstreamcli validate-tree --no-net '" + prefix + "' 2>&1";
  EXPECT_EQ(commandOutput(validateTree + " >/dev/null; echo $?"), "0") << commandOutput(validateTree);

  // Each icon, as another program reads it, is a PNG of the size its folder
  // says: a tile with see-through corners around an opaque middle.
  for (int size : kIconSizes) {
    std::string dim = std::to_string(size) + "x" + std::to_string(size);
    std::string icon = prefix + "/share/icons/hicolor/" + dim + "/apps/" + kAppId + ".png";
    EXPECT_EQ(commandOutput("convert '" + icon + "' -format '%m %wx%h %[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info: 2>&1"),
              "PNG " + dim + " 0 1");
  }
}

TEST_F(Installed, APlayerKeepsTheBestScoreInTheirOwnDataFolder) {
  playTwiceKeepingScoresAtHome(prefix, "bin/quarvel", Player(root.dir + "/home", true));
}

// A home folder the player cannot write: the game plays, and at its end says
// once that the best score cannot be saved, and where.
TEST_F(Installed, AnUnwritableHomeIsReportedInOneLine) {
  Player player(root.dir + "/home", true);
  if (player.uid == 0) GTEST_SKIP() << "root writes into any folder, and no other account was found";
  ASSERT_EQ(chmod(player.home.c_str(), 0555), 0);
  GameProcess game;
  game.errorFile = root.dir + "/err";
  ASSERT_TRUE(player.start(game, prefix + "/bin/quarvel"));
  std::string id = findWindow("Quarvel");
  ASSERT_FALSE(id.empty()) << "no window";
  ASSERT_TRUE(quitWithEscape(game, id)) << "still running after Escape";
  ASSERT_TRUE(WIFEXITED(game.status));
  EXPECT_EQ(WEXITSTATUS(game.status), 0);
  std::vector<uint8_t> err = readFile(game.errorFile);
  EXPECT_EQ(std::string(err.begin(), err.end()),
            "Quarvel: the best score cannot be saved in " + player.scoresFile() + ": Permission denied.\n");
  EXPECT_EQ(commandOutput("ls -A '" + player.home + "'"), "");
}

TEST(DebianPackage, HoldsTheInstallWithDerivedDependenciesAndRunsUnpacked) {
  TempRoot root;
  ASSERT_TRUE(run("cd '" + root.dir + "' && '" CPACK_COMMAND_PATH "' -G DEB --config '" QUARVEL_BUILD_DIR
                  "/CPackConfig.cmake' -B '" + root.dir + "/out' >/dev/null"));
  std::string deb = commandOutput("ls '" + root.dir + "/out/'quarvel_*.deb");
  ASSERT_FALSE(deb.empty()) << "no package";

  // The same files as an install into /usr, all of them root's.
  std::vector<std::string> want;
  for (const std::string &f : expectedFiles("games/quarvel")) want.push_back("./usr/" + f);
  EXPECT_EQ(lines("dpkg-deb --fsys-tarfile '" + deb + "' | tar -t | grep -v '/$'"), want);
  EXPECT_EQ(commandOutput("dpkg-deb -c '" + deb + "' | awk '$2 != \"root/root\"'"), "");
  EXPECT_NE(commandOutput("dpkg-deb -c '" + deb + "' | grep ' ./usr/games/quarvel -> '"), "");

  // Debian's own package checker finds no error in it (the copyright file's
  // format, the change log, the manual page, the desktop entry, the icons,
  // where a game's command goes).
  // Its exit status is 0 only when it ran and found no error.
  std::string lintian = commandOutput("lintian --tag-display-limit 0 '" + deb + "' 2>&1; echo \"status=$?\"");
  EXPECT_NE(lintian.find("status=0"), std::string::npos) << lintian;
  EXPECT_EQ(lintian.find("\nE: "), std::string::npos) << lintian;
  EXPECT_NE(lintian.rfind("E: ", 0), 0u) << lintian;
  // Built with Debian's hardening flags: these tags are only shown on asking.
  EXPECT_EQ(commandOutput("lintian -I --tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro '" +
                          deb + "' 2>&1 | grep -o 'hardening-[a-z-]*'"),
            "");

  // Run-time dependencies as dpkg-shlibdeps found them in the binary (the C
  // library with its version is never written by hand), and the GL library
  // that SDL opens by name.
  std::string depends = commandOutput("dpkg-deb -f '" + deb + "' Depends");
  for (const char *library : {"libc6 (>= ", "libsdl2-2.0-0", "libvorbisfile3", "libopenmpt0", "libgl1"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;

  // Unpacked, the game runs from that root. Run by the test's own user, root
  // on a test machine, it still leaves the package folder alone, although
  // it could write there.
  std::string unpacked = root.dir + "/unpacked";
  ASSERT_TRUE(run("dpkg -x '" + deb + "' '" + unpacked + "'"));
  playTwiceKeepingScoresAtHome(unpacked + "/usr", "games/quarvel", Player(root.dir + "/home", false));

  // The manual page, as man reads it from the package, covers the options
  // and where the best score is kept.
  std::string page = commandOutput("MANWIDTH=200 man -l '" + unpacked + "/usr/share/man/man6/quarvel.6.gz' 2>&1");
  for (const char *word : {"--windowed", "--help", "--version", "~/.local/share/quarvel/scores.raw",
                           "https://www.example.com/quarvel", "Escape"})
    EXPECT_NE(page.find(word), std::string::npos) << word << " missing from:\n" << page;
}

}  // namespace
