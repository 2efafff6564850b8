// The search as window creation runs it: a real window on the test display,
// over device trees built for the test and over this machine's own.
#include <dirent.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "KVyk.h"
#include "input/HidFixture.h"
#include "input/HidRegistry.h"
#include "input/KHid.h"
#include "window/KWindowGL.h"

namespace {

// How many descriptors the process has open, and how many of them lead to
// `path`, as the kernel lists them.
size_t openDescriptorCount(const std::string &path = "", int *onPath = nullptr) {
  size_t n = 0;
  if (onPath) *onPath = 0;
  DIR *dir = opendir("/proc/self/fd");
  while (struct dirent *e = dir ? readdir(dir) : nullptr) {
    if (e->d_name[0] == '.') continue;
    n++;
    char target[4096];
    ssize_t length = readlink((std::string("/proc/self/fd/") + e->d_name).c_str(), target, sizeof target);
    if (onPath && length > 0 && std::string(target, (size_t)length) == path) ++*onPath;
  }
  if (dir) closedir(dir);
  return n;
}

bool machineListsHidDevices() {
  DIR *dir = opendir("/sys/bus/hid/devices");
  bool any = false;
  while (struct dirent *e = dir ? readdir(dir) : nullptr) any = any || e->d_name[0] != '.';
  if (dir) closedir(dir);
  return any;
}

TEST(GamepadWindow, OpeningTheWindowFindsTheJoysticks) {
  HidFixture fixture;
  fixture.addDevice("0003:0001:0001.0001", "Window Stick", joystickDescriptor(), 1);
  strcpy(gProduct[0], "stale");
  KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  ASSERT_TRUE(w->createGameWindow(640, 480, 32, true, "gamepads"));
  EXPECT_STREQ(gProduct[0], "Window Stick");
  EXPECT_STREQ(gProduct[1], "None Found");
  EXPECT_NE(g_hid_queue[0], nullptr);
  delete w;
}

// Switching between window and full screen again and again, with the
// searches that re-creating the window brings, opens nothing new.
TEST(GamepadWindow, TogglingFullScreenKeepsTheDescriptorsWhereTheyWere) {
  HidFixture fixture;
  std::string first = fixture.addDevice("0003:0001:0001.0001", "First Stick", joystickDescriptor(), 1);
  std::string second = fixture.addDevice("0003:0002:0001.0002", "Second Stick", joystickDescriptor(), 2);
  KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  ASSERT_TRUE(w->createGameWindow(640, 480, 32, false, "gamepads"));  // full screen first
  w->toggleFullScreen(false);  // makes the window, searching again
  w->toggleFullScreen(true);
  hidreg::Queue *queues[2] = {g_hid_queue[0], g_hid_queue[1]};
  ASSERT_NE(queues[0], nullptr);
  ASSERT_NE(queues[1], nullptr);
  size_t before = openDescriptorCount();
  for (int i = 0; i < 1000; i++) w->toggleFullScreen(i % 2 == 0);
  EXPECT_EQ(openDescriptorCount(), before);
  EXPECT_EQ(g_hid_queue[0], queues[0]);
  EXPECT_EQ(g_hid_queue[1], queues[1]);
  EXPECT_STREQ(gProduct[1], "Second Stick");
  for (const std::string &node : {first, second}) {
    int onNode = 0;
    openDescriptorCount(node, &onNode);
    EXPECT_EQ(onNode, 1) << node;
  }
  delete w;
}

TEST(GamepadWindow, WithoutADeviceListTheWindowOpensWithEmptySlots) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "registry missing" : "this machine's registry");
    if (!missing && machineListsHidDevices()) continue;  // the machine's own devices may be joysticks
    hidreg::setRegistryRoot(missing ? "/nonexistent-registry" : "");
    KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
    EXPECT_TRUE(w->createGameWindow(640, 480, 32, true, "gamepads"));
    for (int slot = 0; slot < 2; slot++) {
      EXPECT_STREQ(gProduct[slot], "None Found");
      EXPECT_EQ(g_hid_queue[slot], nullptr);
    }
    delete w;
    hidreg::setRegistryRoot("");
  }
}

}  // namespace
