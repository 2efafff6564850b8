/*
 * Checks KInput's keyboard and pointer queries against a scripted input state, and the key table
 * those queries rely on. ScriptedInputTest zeroes a ws::ScriptedInput and hands it to the window
 * layer. Each test then writes key bits, pointer position and button state into it and reads them
 * back through KInput. A key's bit is found by its virtual key code: byte code >> 3, bit code & 7.
 * The pointer tests count window-system calls around hide and show, and check what initInput puts
 * back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <chrono>
#include <set>
#include <thread>

#include "KInput.h"
#include "window/WindowSystemTesting.h"

namespace {

struct ScriptedInputTest : ::testing::Test {
  ws::ScriptedInput script;
  void SetUp() override {
    // All zero means every key is up, the pointer is at 0,0 and the button is up, so a test sets
    // only what it checks.
    memset(&script, 0, sizeof script);
    ws::setScriptedInput(&script);
  }
  // The struct dies with the fixture, so the window layer must stop reading it before then.
  void TearDown() override { ws::setScriptedInput(nullptr); }
};

TEST(KeyboardLayoutTable, HasEveryCodeInOrderWithDistinctKeyCodes) {
  std::set<int> seen;
  // Distinct key codes give a reverse lookup from key code to engine code exactly one answer.
  for (int i = 0; i < 94; i++) {
    EXPECT_EQ(KeyboardLayout[i].code, i);
    EXPECT_TRUE(seen.insert(KeyboardLayout[i].macKeyCode).second) << "code " << i;
  }
  const struct {
    EKeyboardLayout key;
    int code;
    uint16_t mac;
  } cases[] = {
      {K_LEFT, 0, 0x7B},  {K_SPACE, 4, 0x31},  {K_RETURN, 7, 0x24},    {K_F12, 21, 0x6F},  {K_ESCAPE, 24, 0x35},
      {K_A, 25, 0x00},    {K_Q, 41, 0x0C},     {K_Z, 50, 0x06},        {K_0, 51, 0x1D},    {K_9, 60, 0x19},
      {K_NUMPAD9, 70, 0x5C}, {K_CLEAR, 76, 0x47}, {K_COMMAND, 77, 0x37}, {K_F14, 81, 0x6B}, {K_QUOTE, 92, 0x27},
      {K_NONE, 93, 0xFF},
  };
  for (auto &c : cases) {
    EXPECT_EQ((int)c.key, c.code);
    EXPECT_EQ(KeyboardLayout[c.code].macKeyCode, c.mac) << c.code;
  }
}

TEST(GetVykKey, FindsTheEngineCodeOrNone) {
  EXPECT_EQ(KInput::getVykKey(0x0C), K_Q);
  EXPECT_EQ(KInput::getVykKey(0x00), K_A);
  EXPECT_EQ(KInput::getVykKey(0x35), K_ESCAPE);
  EXPECT_EQ(KInput::getVykKey(0xFF), K_NONE);
  EXPECT_EQ(KInput::getVykKey(0x74), K_NONE);  // Page Up has no engine code
  EXPECT_EQ(KInput::getVykKey(0xFFFF), K_NONE);
}

TEST_F(ScriptedInputTest, IsPressedReadsOneBitOfTheKeyMap) {
  EXPECT_FALSE(KInput::isPressed(K_ESCAPE));
  // 0x35 is 53: byte 53 >> 3 = 6, bit 53 & 7 = 5.
  script.keyMap[6] = 1 << 5;  // virtual key 0x35
  EXPECT_TRUE(KInput::isPressed(K_ESCAPE));
  EXPECT_FALSE(KInput::isPressed(K_A));
  script.keyMap[0] = 1;  // virtual key 0
  EXPECT_TRUE(KInput::isPressed(K_A));
  // All 128 bits are set, so each false answer below comes from the code being out of range, not
  // from the map.
  memset(script.keyMap, 0xFF, 16);
  EXPECT_FALSE(KInput::isPressed(K_NONE));
  EXPECT_FALSE(KInput::isPressed((EKeyboardLayout)-1));
  EXPECT_FALSE(KInput::isPressed((EKeyboardLayout)94));
  EXPECT_FALSE(KInput::isPressed((EKeyboardLayout)100000));
}

TEST_F(ScriptedInputTest, WaitForKeyReleaseReturnsOnceTheKeyIsUp) {
  KInput::waitForKeyRelease(K_SPACE);  // up already: returns at once
  // Space is 0x31 = 49: byte 6, bit 1.
  script.keyMap[0x31 >> 3] = 1 << (0x31 & 7);
  EXPECT_TRUE(KInput::isPressed(K_SPACE));
  // Let the key go from another thread while the wait spins.
  std::thread releaser([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The store is atomic because waitForKeyRelease reads this byte on the main thread at the same
    // time.
    __atomic_store_n(&script.keyMap[0x31 >> 3], 0, __ATOMIC_SEQ_CST);
  });
  KInput::waitForKeyRelease(K_SPACE);
  releaser.join();
  EXPECT_FALSE(KInput::isPressed(K_SPACE));
}

TEST_F(ScriptedInputTest, PointerAndButtonAreReadLive) {
  script.pointerX = 320;
  script.pointerY = -5;
  script.button = true;
  EXPECT_EQ(KInput::getMouseX(), 320);
  EXPECT_EQ(KInput::getMouseY(), -5);
  EXPECT_TRUE(KInput::getLeftButtonState());
  script.pointerX = 70000;  // positions are 16-bit
  // 70000 keeps only its low 16 bits and reads back as 4464.
  EXPECT_EQ(KInput::getMouseX(), 70000 - 65536);
}

TEST(Pointer, ShowAndHideKeepTheBalance) {
  KInput::initInput(nullptr);
  ws::CursorCalls before = ws::cursorCalls();
  // Two hides leave _cursorVis at -1 and one show brings it back to 0. Each window-system call is
  // made only once.
  KInput::hidePointer();
  KInput::hidePointer();
  EXPECT_FALSE(KInput::_cursorVisibility);
  EXPECT_EQ(KInput::_cursorVis, -1);
  EXPECT_FALSE(ws::cursorVisible());
  KInput::showPointer();
  EXPECT_TRUE(KInput::_cursorVisibility);
  EXPECT_EQ(KInput::_cursorVis, 0);
  EXPECT_TRUE(ws::cursorVisible());
  KInput::showPointer();
  ws::CursorCalls after = ws::cursorCalls();
  EXPECT_EQ(after.displayHide - before.displayHide, 1);
  EXPECT_EQ(after.hide - before.hide, 1);
  EXPECT_EQ(after.displayShow - before.displayShow, 1);
  EXPECT_EQ(after.show - before.show, 1);
}

TEST(InitInput, ResetsTheStateItOwns) {
  KInput::initInput(nullptr);
  KInput::hidePointer();
  KInput::joystick[0] = KInput::joystick[1] = true;
  // A second initInput with a hide outstanding gives the hide back and clears the joystick flags
  // and the window handle.
  KInput::initInput(nullptr);
  EXPECT_EQ(KInput::_cursorVis, 0);
  // The hide was given back: the pointer shows, and hides and shows again
  // as asked (the window made again after full screen).
  EXPECT_TRUE(ws::cursorVisible());
  KInput::hidePointer();
  EXPECT_FALSE(ws::cursorVisible());
  KInput::showPointer();
  EXPECT_TRUE(ws::cursorVisible());
  EXPECT_FALSE(KInput::joystick[0]);
  EXPECT_FALSE(KInput::joystick[1]);
  EXPECT_EQ(KInput::_hwnd, nullptr);
}

}  // namespace
