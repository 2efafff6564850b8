// The record of the display's state kept in the runtime folder while the
// display is changed: what is written reads back the same under one name
// per display, a damaged, hostile or foreign record is refused without
// reading past anything, and its owners are known by id and start time.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "window/x11/WsDisplayRecord.h"

namespace {

struct RuntimeFolder {
  std::string dir;
  RuntimeFolder() {
    char t[] = "/tmp/quarvel-record-XXXXXX";
    dir = mkdtemp(t) ? t : "";
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~RuntimeFolder() { (void)!system(("rm -rf " + dir).c_str()); }
};

ws::DisplayRecord twoCrtcs() {
  ws::DisplayRecord r;
  r.server = "5f0e";
  r.game = {1234, 99887766};
  r.guard = {1235, 99887767};
  ws::DisplayState &s = r.state;
  s.width = 1280;
  s.height = 1024;
  s.widthMM = 338;
  s.heightMM = 270;
  ws::CrtcState lit;
  lit.crtc = 62;
  lit.mode = 94;
  lit.x = 0;
  lit.y = 0;
  lit.rotation = RR_Rotate_0;
  lit.outputs = {78};
  for (int ch = 0; ch < 3; ch++)
    for (int j = 0; j < 1024; j++) lit.gamma[ch].push_back((unsigned short)(j * 64 * (3 - ch) / 3));
  ws::CrtcState off;
  off.crtc = 63;  // off: no mode, no outputs, no tables
  s.crtcs = {lit, off};
  return r;
}

std::vector<std::string> folderNames(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

bool sameState(const ws::DisplayState &a, const ws::DisplayState &b) {
  if (a.width != b.width || a.height != b.height || a.widthMM != b.widthMM || a.heightMM != b.heightMM ||
      a.crtcs.size() != b.crtcs.size())
    return false;
  for (size_t i = 0; i < a.crtcs.size(); i++) {
    const ws::CrtcState &x = a.crtcs[i], &y = b.crtcs[i];
    if (x.crtc != y.crtc || x.mode != y.mode || x.x != y.x || x.y != y.y || x.rotation != y.rotation ||
        x.outputs != y.outputs)
      return false;
    for (int ch = 0; ch < 3; ch++)
      if (x.gamma[ch] != y.gamma[ch]) return false;
  }
  return true;
}

TEST(DisplayRecord, ReadsBackWhatWasWrittenUnderTheDisplaysName) {
  RuntimeFolder folder;
  const std::string path = ws::displayRecordPath(":0");
  EXPECT_EQ(path, folder.dir + "/quarvel-display-_0");
  // Every name of one display is one record; other displays have others.
  for (const char *same : {":0.0", "unix:0", "unix:0.1"}) EXPECT_EQ(ws::displayRecordPath(same), path) << same;
  for (const char *other : {":1", ":10", "host:0"}) EXPECT_NE(ws::displayRecordPath(other), path) << other;
  ASSERT_TRUE(ws::writeDisplayRecord(path, twoCrtcs()));
  ws::DisplayRecord back;
  ASSERT_TRUE(ws::readDisplayRecord(path, &back));
  EXPECT_TRUE(sameState(back.state, twoCrtcs().state));
  EXPECT_EQ(back.server, "5f0e");
  EXPECT_TRUE(back.game == twoCrtcs().game);
  EXPECT_TRUE(back.guard == twoCrtcs().guard);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(folderNames(folder.dir), std::vector<std::string>{"quarvel-display-_0"}) << "a temporary copy stayed";
}

TEST(DisplayRecord, NoPrivateRuntimeFolderNoRecord) {
  RuntimeFolder folder;
  for (const char *value : {"", "relative/dir"}) {
    setenv("XDG_RUNTIME_DIR", value, 1);
    EXPECT_EQ(ws::displayRecordPath(":0"), "") << value;
  }
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(ws::displayRecordPath(":0"), "");
  EXPECT_FALSE(ws::writeDisplayRecord("", twoCrtcs()));
  // A folder others may write to, or that another user owns: a record there
  // could be planted.
  setenv("XDG_RUNTIME_DIR", folder.dir.c_str(), 1);
  ASSERT_EQ(chmod(folder.dir.c_str(), 01777), 0);
  EXPECT_EQ(ws::displayRecordPath(":0"), "");
  ASSERT_EQ(chmod(folder.dir.c_str(), 0700), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(folder.dir.c_str(), 65534, 65534), 0);
    EXPECT_EQ(ws::displayRecordPath(":0"), "");
  }
}

TEST(DisplayRecord, DamagedOrHostileRecordsAreRefused) {
  RuntimeFolder folder;
  const std::string path = ws::displayRecordPath(":0");
  ASSERT_TRUE(ws::writeDisplayRecord(path, twoCrtcs()));
  std::ifstream in(path);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string good = whole.str();
  auto refused = [&](const std::string &text) {
    std::ofstream(path, std::ios::trunc) << text;
    chmod(path.c_str(), 0600);
    ws::DisplayRecord r;
    return !ws::readDisplayRecord(path, &r);
  };
  // Cut anywhere before the last number: every prefix is refused.
  size_t lastNumber = good.find_last_of("0123456789");
  for (size_t cut = 0; cut < lastNumber; cut += 97) EXPECT_TRUE(refused(good.substr(0, cut))) << cut;
  EXPECT_FALSE(refused(good));
  const std::string head = "quarvel-display 2\nserver 5f0e\nowner 1 5 2 6\n";
  const std::string hostile[] = {
      "quarvel-display 1\nowner 1 2\nscreen 640 480 1 1\ncrtcs 0\n",  // an earlier format
      head + "screen 0 480 1 1\ncrtcs 0\n",                             // no screen
      head + "screen 640 480 1 1\ncrtcs 100000\n",                      // absurd counts
      head + "screen 640 480 1 1\ncrtcs 1\ncrtc 1 2 0 0 1 99999999\n",
      head + "screen 640 480 1 1\ncrtcs 1\ncrtc 1 2 0 0 1 0\ngamma 4294967295\n",
      head + "screen 640 480 1 1\ncrtcs 1\ncrtc 1 2 0 0 1 0\ngamma 2\n1 70000\n0 0\n0 0\n",
  };
  for (const std::string &text : hostile) EXPECT_TRUE(refused(text)) << text;
  // Readable by others, or written by another user.
  std::ofstream(path, std::ios::trunc) << good;
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  ws::DisplayRecord r;
  EXPECT_FALSE(ws::readDisplayRecord(path, &r));
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(ws::readDisplayRecord(path, &r));
  }
  // A link planted at the record's place is not followed.
  unlink(path.c_str());
  ASSERT_EQ(symlink("/etc/hostname", path.c_str()), 0);
  EXPECT_FALSE(ws::readDisplayRecord(path, &r));
}

// An owner is alive only as the very process it was: an id given out again,
// an ended process and a zombie are not.
TEST(DisplayRecord, AnOwnerIsKnownByIdAndStartTime) {
  const ws::ProcessId self = ws::processId(getpid());
  EXPECT_TRUE(ws::processAlive(self));
  ws::ProcessId reused = self;
  reused.start += 1;
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ws::ProcessId zombie = {child, 0};
  for (int i = 0; i < 200 && zombie.start == 0; i++) zombie = ws::processId(child);
  usleep(100000);  // it has ended, and is not reaped yet
  const struct {
    const char *what;
    ws::ProcessId process;
  } dead[] = {{"reused id", reused}, {"zombie", zombie}, {"no such id", {0x3ffffff, 1}}, {"unknown start", {getpid(), 0}}};
  for (const auto &c : dead) EXPECT_FALSE(ws::processAlive(c.process)) << c.what;
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(ws::processAlive(zombie)) << "reaped";
}

}  // namespace
