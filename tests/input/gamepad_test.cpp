// Joystick discovery over device trees built for each test: which devices
// are taken, what the slots record, the queues and their event nodes, and
// a machine whose device list cannot be read.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KInput.h"
#include "input/HidFixture.h"
#include "input/HidRegistry.h"
#include "input/KHid.h"

namespace {

// The process's open descriptors and where they lead, as the kernel lists them.
std::vector<std::string> openDescriptors() {
  std::vector<std::string> targets;
  DIR *dir = opendir("/proc/self/fd");
  if (!dir) return targets;
  while (struct dirent *e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    char target[4096];
    ssize_t n = readlink((std::string("/proc/self/fd/") + e->d_name).c_str(), target, sizeof target - 1);
    targets.push_back(n > 0 ? std::string(target, (size_t)n) : std::string());
  }
  closedir(dir);
  return targets;
}

int descriptorsOpenOn(const std::string &path) {
  int n = 0;
  for (const std::string &t : openDescriptors()) n += t == path;
  return n;
}

// The open flags the kernel holds for the descriptor open on `path`.
long openFlagsOf(const std::string &path) {
  DIR *dir = opendir("/proc/self/fd");
  long flags = -1;
  while (struct dirent *e = dir ? readdir(dir) : nullptr) {
    char target[4096];
    ssize_t n = readlink((std::string("/proc/self/fd/") + e->d_name).c_str(), target, sizeof target - 1);
    if (n <= 0 || std::string(target, (size_t)n) != path) continue;
    Bytes info = readFile(std::string("/proc/self/fdinfo/") + e->d_name);
    std::string text(info.begin(), info.end());
    size_t at = text.find("flags:");
    if (at != std::string::npos) flags = strtol(text.c_str() + at + 6, nullptr, 8);
  }
  if (dir) closedir(dir);
  return flags;
}

void expectEmptySlots() {
  for (int slot = 0; slot < 2; slot++) {
    EXPECT_STREQ(gProduct[slot], "None Found") << slot;
    EXPECT_EQ(g_hid_queue[slot], nullptr) << slot;
    EXPECT_EQ(gButtonCount[slot], 0) << slot;
  }
}

TEST(Gamepads, GenericJoystickFillsSlotZeroWithAStartedQueue) {
  HidFixture fixture;
  std::string node = fixture.addDevice("0003:1234:5678.0001", "Generic   USB  Joystick  ", joystickDescriptor(), 3);
  initHID();

  EXPECT_STREQ(gProduct[0], "Generic   USB  Joystick  ");
  EXPECT_STREQ(gProduct[1], "None Found");
  EXPECT_EQ(gXCookie[0], 3u);
  EXPECT_EQ(gYCookie[0], 4u);
  EXPECT_EQ(gXLow[0], 63);
  EXPECT_EQ(gXHigh[0], 191);
  EXPECT_EQ(gYLow[0], 63);
  EXPECT_EQ(gYHigh[0], 191);
  EXPECT_EQ(gButtonCount[0], 3);
  EXPECT_EQ(gButtonCookie[0][0], 5u);
  EXPECT_EQ(gButtonCookie[0][1], 6u);
  EXPECT_EQ(gButtonCookie[0][2], 7u);
  EXPECT_EQ(gButtonCookie[0][3], 0u);

  ASSERT_NE(g_hid_queue[0], nullptr);
  EXPECT_EQ(g_hid_queue[1], nullptr);
  EXPECT_EQ(hidreg::queueElementCount(g_hid_queue[0]), 5);
  EXPECT_EQ(hidreg::queueDepth(g_hid_queue[0]), 8);
  EXPECT_TRUE(hidreg::queueStarted(g_hid_queue[0]));
  EXPECT_EQ(hidreg::queueNodePath(g_hid_queue[0]), node);
  // The kernel has the node open once, read-only and non-blocking.
  EXPECT_EQ(descriptorsOpenOn(node), 1);
  long flags = openFlagsOf(node);
  EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
  EXPECT_TRUE(flags & O_NONBLOCK);
}

TEST(Gamepads, AxisThresholdsComeFromTheLogicalRange) {
  const struct {
    const char *what;
    Bytes range;  // logical minimum and maximum items, or fewer
    int32_t low, high;
  } cases[] = {
      {"0 to 255", {0x15, 0x00, 0x26, 0xFF, 0x00}, 63, 191},
      {"-128 to 127: the middle is -1, rounded down", {0x15, 0x80, 0x25, 0x7F}, -65, 63},
      {"no minimum: it counts 0", {0x26, 0xFF, 0x00}, 63, 191},
      {"no range at all", {}, 0, 0},
      {"0 to the largest 32-bit number, without overflow", {0x15, 0x00, 0x27, 0xFF, 0xFF, 0xFF, 0x7F},
       0x1FFFFFFF, 0x5FFFFFFF},
      {"the widest signed range", {0x17, 0x00, 0x00, 0x00, 0x80, 0x27, 0xFF, 0xFF, 0xFF, 0x7F}, -0x40000001,
       0x3FFFFFFF},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    HidFixture fixture;
    fixture.addDevice("0003:1234:5678.0001", "Stick", joystickDescriptor(c.range), 1);
    initHID();
    EXPECT_EQ(gXCookie[0], 3u);
    EXPECT_EQ(gXLow[0], c.low);
    EXPECT_EQ(gXHigh[0], c.high);
    EXPECT_EQ(gYLow[0], c.low);
    EXPECT_EQ(gYHigh[0], c.high);
  }
}

// The first joystick goes to slot 0, every later one to slot 1; devices of
// other kinds, and devices whose descriptor is broken or missing, are left.
TEST(Gamepads, OnlyJoysticksAreTakenAndTheLastOneFillsSlotOne) {
  HidFixture fixture;
  // Listed in connection order (the number after the dot), not by name.
  fixture.addDevice("0003:0001:0001.0001", "Game Pad", joystickDescriptor({0x15, 0x00, 0x26, 0xFF, 0x00}, 3, 0x05), 1);
  fixture.addDevice("0003:0002:0001.0002", "Mouse", mouseDescriptor(), 2);
  fixture.addDevice("0003:FFFF:0001.0003", "First Stick", joystickDescriptor(), 3);
  fixture.addDevice("0003:0003:0001.0004", "Keyboard", keyboardDescriptor(), 4);
  Bytes cut = joystickDescriptor();
  cut.pop_back();
  fixture.addDevice("0003:0004:0001.0005", "Broken Stick", cut, 5);
  fixture.addDevice("0003:0005:0001.0006", "Silent Stick", joystickDescriptor(), 6);
  unlink((fixture.root + "/sys/devices/usb/0003:0005:0001.0006/report_descriptor").c_str());
  fixture.addDevice("0003:0006:0001.0007", "Second Stick", joystickDescriptor({0x15, 0x80, 0x25, 0x7F}, 5), 7);
  std::string third = fixture.addDevice("0003:0000:0001.000A", "Third Stick", joystickDescriptor({}, 2), 10);

  initHID();
  EXPECT_STREQ(gProduct[0], "First Stick");
  EXPECT_EQ(gXLow[0], 63);
  EXPECT_EQ(gButtonCount[0], 3);

  // The third replaces the second whole: nothing of the second is left.
  EXPECT_STREQ(gProduct[1], "Third Stick");
  EXPECT_EQ(gXLow[1], 0);
  EXPECT_EQ(gXHigh[1], 0);
  EXPECT_EQ(gButtonCount[1], 2);
  EXPECT_EQ(gButtonCookie[1][2], 0u);
  ASSERT_NE(g_hid_queue[1], nullptr);
  EXPECT_EQ(hidreg::queueNodePath(g_hid_queue[1]), third);
  EXPECT_EQ(hidreg::queueElementCount(g_hid_queue[1]), 4);
  EXPECT_EQ(gHidSlot, 1);
  // Nothing but the three joysticks was opened.
  for (int event : {1, 2, 4, 5, 6})
    EXPECT_EQ(descriptorsOpenOn(fixture.root + "/dev/input/event" + std::to_string(event)), 0) << event;
}

TEST(Gamepads, JoystickWithoutElementsOrWithoutANodeKeepsItsName) {
  HidFixture fixture;
  fixture.addDevice("0003:0001:0001.0001", "Empty Stick", {0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0xC0}, 1);
  fixture.addDevice("0003:0002:0001.0002", "Nodeless Stick", joystickDescriptor(), 2, HidFixture::kNodeMissing);
  initHID();
  EXPECT_STREQ(gProduct[0], "Empty Stick");
  EXPECT_EQ(gXCookie[0], 0u);
  EXPECT_EQ(gButtonCount[0], 0);
  ASSERT_NE(g_hid_queue[0], nullptr);  // its node is there, with nothing to report
  EXPECT_EQ(hidreg::queueElementCount(g_hid_queue[0]), 0);

  EXPECT_STREQ(gProduct[1], "Nodeless Stick");
  EXPECT_EQ(gXHigh[1], 191);
  EXPECT_EQ(gButtonCount[1], 3);
  EXPECT_EQ(g_hid_queue[1], nullptr);

  // No input device made of it at all: the same.
  HidFixture bare;
  bare.addDevice("0003:0003:0001.0003", "Bare Stick", joystickDescriptor(), 3, HidFixture::kNoNodeFolder);
  initHID();
  EXPECT_STREQ(gProduct[0], "Bare Stick");
  EXPECT_EQ(gButtonCount[0], 3);
  EXPECT_EQ(g_hid_queue[0], nullptr);
}

// An event node the user may not read, as on most desktops: the joystick
// is recorded without a queue. Root reads anything, so the search runs
// as an ordinary user in a child process.
TEST(Gamepads, NodeWithoutPermissionGivesNoQueue) {
  HidFixture fixture;
  std::string node = fixture.addDevice("0003:0001:0001.0001", "Locked Stick", joystickDescriptor(), 1);
  chmod(fixture.root.c_str(), 0755);
  chmod(node.c_str(), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    if (open(node.c_str(), O_RDONLY) >= 0) _exit(11);  // the lock must hold for the child
    initHID();
    bool ok = strcmp(gProduct[0], "Locked Stick") == 0 && gButtonCount[0] == 3 && gXHigh[0] == 191 &&
              g_hid_queue[0] == nullptr;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Gamepads, UnreadableOrEmptyDeviceListMeansNoJoysticks) {
  {
    HidFixture fixture;
    hidreg::setRegistryRoot(fixture.root + "/missing");
    initHID();
    EXPECT_EQ(findGamepads(), -1);
    expectEmptySlots();
    hidreg::setRegistryRoot(fixture.root + "/sys/devices/usb/nothing");
    EXPECT_EQ(findGamepads(), -1);
  }
  {
    HidFixture fixture;  // a machine without HID devices
    initHID();
    EXPECT_EQ(findGamepads(), 0);
    expectEmptySlots();
  }
  // This machine's own list: readable or not, the search returns normally,
  // and where it lists nothing both slots are empty.
  hidreg::setRegistryRoot("");
  initHID();
  DIR *dir = opendir("/sys/bus/hid/devices");
  EXPECT_EQ(findGamepads(), dir ? 0 : -1);
  bool none = true;
  while (struct dirent *e = dir ? readdir(dir) : nullptr) none = none && e->d_name[0] == '.';
  if (dir) closedir(dir);
  if (none) expectEmptySlots();
}

// Every window creation searches again; devices found before keep their
// node and their queue, so the process's descriptors stay where they were.
TEST(Gamepads, RepeatedSearchesKeepEachDeviceOpenOnce) {
  HidFixture fixture;
  std::string first = fixture.addDevice("0003:0001:0001.0001", "First Stick", joystickDescriptor(), 1);
  std::string second = fixture.addDevice("0003:0002:0001.0002", "Second Stick", joystickDescriptor(), 2);
  size_t before = openDescriptors().size();
  KInput::initInput(nullptr);  // what creating a window runs
  hidreg::Queue *queues[2] = {g_hid_queue[0], g_hid_queue[1]};
  ASSERT_NE(queues[0], nullptr);
  ASSERT_NE(queues[1], nullptr);
  EXPECT_EQ(openDescriptors().size(), before + 2);

  for (int i = 0; i < 1000; i++) KInput::initInput(nullptr);
  EXPECT_EQ(openDescriptors().size(), before + 2);
  EXPECT_EQ(descriptorsOpenOn(first), 1);
  EXPECT_EQ(descriptorsOpenOn(second), 1);
  EXPECT_EQ(g_hid_queue[0], queues[0]);
  EXPECT_EQ(g_hid_queue[1], queues[1]);
  EXPECT_EQ(hidreg::queueElementCount(g_hid_queue[0]), 5);

  // Unplugged: the slot is free again.
  unlink((fixture.root + "/sys/bus/hid/devices/0003:0002:0001.0002").c_str());
  KInput::initInput(nullptr);
  EXPECT_STREQ(gProduct[0], "First Stick");
  EXPECT_STREQ(gProduct[1], "None Found");
  EXPECT_EQ(g_hid_queue[1], nullptr);
}

// What a device sends arrives on the slot's queue as changes of the queued
// elements; everything else on the node is passed over.
TEST(Gamepads, QueueDeliversTheQueuedElementsEvents) {
  HidFixture fixture;
  std::string node = fixture.addDevice("0003:0001:0001.0001", "Stick", joystickDescriptor(), 1);
  initHID();
  hidreg::Queue *queue = g_hid_queue[0];
  ASSERT_NE(queue, nullptr);
  hidreg::QueueEvent e;
  EXPECT_FALSE(hidreg::nextEvent(queue, e));

  sendEvents(node, {inputEvent(EV_ABS, ABS_X, 200), inputEvent(EV_SYN, SYN_REPORT, 0),
                    inputEvent(EV_KEY, BTN_THUMB, 1), inputEvent(EV_KEY, BTN_TOP2, 1),  // button 6: not queued
                    inputEvent(EV_ABS, ABS_Z, 9), inputEvent(EV_SYN, SYN_REPORT, 0)});
  // More than a queue's depth of events at once: none is lost.
  std::initializer_list<input_event> burst = {
      inputEvent(EV_ABS, ABS_Y, 1), inputEvent(EV_ABS, ABS_Y, 2), inputEvent(EV_ABS, ABS_Y, 3),
      inputEvent(EV_ABS, ABS_Y, 4), inputEvent(EV_ABS, ABS_Y, 5), inputEvent(EV_ABS, ABS_Y, 6),
      inputEvent(EV_ABS, ABS_Y, 7), inputEvent(EV_ABS, ABS_Y, 8), inputEvent(EV_ABS, ABS_Y, 9),
      inputEvent(EV_KEY, BTN_TRIGGER, 0)};
  sendEvents(node, burst);

  const struct {
    uint32_t cookie;
    int32_t value;
  } expected[] = {{3, 200}, {6, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {4, 9}, {5, 0}};
  for (const auto &x : expected) {
    ASSERT_TRUE(hidreg::nextEvent(queue, e));
    EXPECT_EQ(e.cookie, x.cookie);
    EXPECT_EQ(e.value, x.value);
    EXPECT_EQ(e.microseconds, 100000250u);
  }
  EXPECT_FALSE(hidreg::nextEvent(queue, e));

  // A stopped queue hands out nothing.
  sendEvents(node, {inputEvent(EV_ABS, ABS_X, 1)});
  hidreg::stopQueue(queue);
  EXPECT_FALSE(hidreg::nextEvent(queue, e));
  hidreg::startQueue(queue);
  ASSERT_TRUE(hidreg::nextEvent(queue, e));
  EXPECT_EQ(e.cookie, 3u);
}

}  // namespace
