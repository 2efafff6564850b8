// The record of the display's state kept in the runtime folder while the
// display is changed: what is written reads back the same, and a damaged or
// hostile record is refused without reading past anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "window/x11/WsDisplayState.h"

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

ws::DisplayState twoCrtcs() {
  ws::DisplayState s;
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
  return s;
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
  const std::string path = ws::displayRecordPath("host:10.0");
  EXPECT_EQ(path, folder.dir + "/quarvel-display-host_10_0");
  ASSERT_TRUE(ws::writeDisplayRecord(path, twoCrtcs(), 1234, 1235));
  ws::DisplayState back;
  pid_t game = 0, guard = 0;
  ASSERT_TRUE(ws::readDisplayRecord(path, &back, &game, &guard));
  EXPECT_TRUE(sameState(back, twoCrtcs()));
  EXPECT_EQ(game, 1234);
  EXPECT_EQ(guard, 1235);
  EXPECT_NE(access((path + ".new").c_str(), F_OK), 0) << "the half-written copy stayed";
}

TEST(DisplayRecord, NoRuntimeFolderNoRecord) {
  RuntimeFolder folder;
  for (const char *value : {"", "relative/dir"}) {
    setenv("XDG_RUNTIME_DIR", value, 1);
    EXPECT_EQ(ws::displayRecordPath(":0"), "") << value;
  }
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(ws::displayRecordPath(":0"), "");
  EXPECT_FALSE(ws::writeDisplayRecord("", twoCrtcs(), 1, 2));
}

TEST(DisplayRecord, DamagedOrHostileRecordsAreRefused) {
  RuntimeFolder folder;
  const std::string path = ws::displayRecordPath(":0");
  ASSERT_TRUE(ws::writeDisplayRecord(path, twoCrtcs(), 1, 2));
  std::ifstream in(path);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string good = whole.str();
  auto refused = [&](const std::string &text) {
    std::ofstream(path, std::ios::trunc) << text;
    ws::DisplayState s;
    pid_t a, b;
    return !ws::readDisplayRecord(path, &s, &a, &b);
  };
  // Cut anywhere before the last number: every prefix is refused.
  size_t lastNumber = good.find_last_of("0123456789");
  for (size_t cut = 0; cut < lastNumber; cut += 97) EXPECT_TRUE(refused(good.substr(0, cut))) << cut;
  const char *hostile[] = {
      "quarvel-display 2\nowner 1 2\nscreen 640 480 1 1\ncrtcs 0\n",           // another format
      "quarvel-display 1\nowner 1 2\nscreen 0 480 1 1\ncrtcs 0\n",             // no screen
      "quarvel-display 1\nowner 1 2\nscreen 640 480 1 1\ncrtcs 100000\n",      // absurd counts
      "quarvel-display 1\nowner 1 2\nscreen 640 480 1 1\ncrtcs 1\ncrtc 1 2 0 0 1 99999999\n",
      "quarvel-display 1\nowner 1 2\nscreen 640 480 1 1\ncrtcs 1\ncrtc 1 2 0 0 1 0\ngamma 4294967295\n",
      "quarvel-display 1\nowner 1 2\nscreen 640 480 1 1\ncrtcs 1\ncrtc 1 2 0 0 1 0\ngamma 2\n1 70000\n0 0\n0 0\n",
  };
  for (const char *text : hostile) EXPECT_TRUE(refused(text)) << text;
  // A link planted at the record's place is not followed.
  unlink(path.c_str());
  ASSERT_EQ(symlink("/etc/hostname", path.c_str()), 0);
  ws::DisplayState s;
  pid_t a, b;
  EXPECT_FALSE(ws::readDisplayRecord(path, &s, &a, &b));
}

}  // namespace
