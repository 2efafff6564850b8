// Events as the desktop delivers them: SDL events put on SDL's own queue go
// through the layer's translation and the engine's handler to the engine
// callbacks; keys typed with xdotool arrive as the characters typed. Also
// the pointer visibility rule of a flip, focus, minimise and the quit
// shortcut.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/TestWindow.h"
#include "window/KWindowGL.h"
#include "window/WindowSystemTesting.h"

namespace {

std::vector<KEvent> gSeen;
int gConsume = -1;  // event type the callback consumes, -1 for none
// Copies each event into gSeen and answers false only for gConsume's type; a consumed key down
// also stops the key press its text would have given.
bool recordEvent(KEvent *e) {
  gSeen.push_back(*e);
  return e->type != gConsume;
}
std::vector<ws::EventKind> gRawKinds;
bool gDropAll = false;
// Records the layer's event kind before the engine's handler sees it; true lets the event go on,
// and false with gDropAll stops it there.
bool rawFilter(EventRef e) {
  gRawKinds.push_back(e->kind);
  return !gDropAll;
}

SDL_Event key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
  // Zeroing first leaves every field not set here at zero, including the window number that
  // typesFor fills in later.
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}
SDL_Event text(const char *t) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  // snprintf cuts the text to SDL's fixed buffer and always ends it with a terminator.
  snprintf(e.text.text, sizeof e.text.text, "%s", t);
  return e;
}
SDL_Event button(Uint32 type, Uint8 b) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  e.button.button = b;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
SDL_Event wheel(Sint32 y, Uint32 direction) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}
SDL_Event closeBox(Uint32 windowId) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  // Window events carry their own window number, because typesFor leaves SDL_WINDOWEVENT
  // untouched.
  e.window.windowID = windowId;
  return e;
}
SDL_Event plain(Uint32 type) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

struct EventsTest : ::testing::Test {
  ws::ScriptedInput script;
  TestWindow t{64, 64};
  void SetUp() override {
    // Zeroing the script clears its keyMap, so no key counts as held until a test sets one; the
    // pointer then reads 12, 34 in every event.
    memset(&script, 0, sizeof script);
    script.pointerX = 12;
    script.pointerY = 34;
    ws::setScriptedInput(&script);
    // Drains before clearing, so events the window queued on opening never reach the recorded
    // lists.
    drain();
    gSeen.clear();
    gRawKinds.clear();
    gConsume = -1;
    gDropAll = false;
    t.window->setVykCallBack(recordEvent);
  }
  void TearDown() override { ws::setScriptedInput(nullptr); }
  // The SDL window number that belongs on events meant for the fixture's window.
  Uint32 id() { return ws::platformWindowId(t.window->getWindowHandle()); }
  // Handles what the platform queued on its own (window shown, focus).
  void drain() {
    for (int i = 0; i < 200; i++) t.window->processEvents();
  }
  // Puts the events on SDL's queue, as the desktop would, for this window,
  // and handles them; answers the callback types they gave.
  std::vector<int> typesFor(std::vector<SDL_Event> events) {
    gSeen.clear();
    gRawKinds.clear();
    for (SDL_Event &e : events) {
      // Every event kind here keeps its window number at the same place.
      if (e.type != SDL_WINDOWEVENT && e.type != SDL_QUIT) e.key.windowID = id();
      EXPECT_EQ(SDL_PushEvent(&e), 1);
    }
    // Runs two passes more than there are events, then returns the callback types in the order
    // they arrived.
    for (size_t i = 0; i < events.size() + 2; i++) t.window->processEvents();
    std::vector<int> types;
    for (const KEvent &k : gSeen) types.push_back(k.type);
    return types;
  }
};

TEST_F(EventsTest, KeyPressesGiveKeyDownThenKeyPressAndRepeatsAreMarked) {
  t.window->setCallBack(rawFilter);
  // A key down and its composed text give type 6, then type 5.
  EXPECT_EQ(typesFor({key(SDL_KEYDOWN, SDL_SCANCODE_Q, 'q'), text("q")}), (std::vector<int>{6, 5}));
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].key, K_Q);
  EXPECT_EQ(gSeen[0].macKeyCode, 0x0Cu);
  EXPECT_EQ(gSeen[0].charCode, 'q');
  EXPECT_EQ(gSeen[0].mouseX, 12);  // the live pointer, not the event's
  EXPECT_EQ(gSeen[0].mouseY, 34);
  EXPECT_EQ(gSeen[0].mouseButton, 0);
  EXPECT_EQ(gRawKinds, std::vector<ws::EventKind>{ws::kEventKeyDown});  // the text went with its key
  // A repeat gives the same callback types; only the raw kind seen by the filter changes.
  EXPECT_EQ(typesFor({key(SDL_KEYDOWN, SDL_SCANCODE_Q, 'q', KMOD_NONE, true), text("q")}), (std::vector<int>{6, 5}));
  EXPECT_EQ(gRawKinds, std::vector<ws::EventKind>{ws::kEventKeyRepeat});
  // The release is type 7 alone, and it still carries the character of the press.
  EXPECT_EQ(typesFor({key(SDL_KEYUP, SDL_SCANCODE_Q, 'q')}), (std::vector<int>{7}));
  EXPECT_EQ(gSeen[0].charCode, 'q');
  gConsume = K_EVENT_KEYDOWN;
  // Consuming the key down removes the type 5 that would have followed it.
  EXPECT_EQ(typesFor({key(SDL_KEYDOWN, SDL_SCANCODE_Q, 'q'), text("q")}), (std::vector<int>{6}));
  // A filter that consumes stops the event before the engine's handler.
  gDropAll = true;
  // The close box is included to show that even a window event is dropped, so quit stays unset.
  EXPECT_TRUE(typesFor({key(SDL_KEYDOWN, SDL_SCANCODE_Q, 'q'), closeBox(id())}).empty());
  EXPECT_FALSE(t.window->isQuit());
}

TEST_F(EventsTest, KeysGiveTheCharacterTypedWithTheModifiersHeld) {
  const struct {
    const char *what;
    SDL_Scancode sc;
    SDL_Keycode sym;
    Uint16 mod;
    const char *typed;  // the text the desktop composed, null for none
    int charCode;
  } cases[] = {
      {"a", SDL_SCANCODE_A, 'a', KMOD_NONE, "a", 'a'},
      {"Shift+A", SDL_SCANCODE_A, 'a', KMOD_LSHIFT, "A", 'A'},
      {"Shift+1", SDL_SCANCODE_1, '1', KMOD_LSHIFT, "!", '!'},
      {"e acute, beyond ASCII", SDL_SCANCODE_2, '2', KMOD_NONE, "\xC3\xA9", 0xE9},
      {"a character beyond Latin-1", SDL_SCANCODE_A, 'a', KMOD_NONE, "\xD0\x96", 0},
      {"keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, "7", '7'},
      {"keypad 7 with Num Lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, nullptr, '7'},
      {"Control+C", SDL_SCANCODE_C, 'c', KMOD_LCTRL, nullptr, 3},
      {"Shift+B without composed text", SDL_SCANCODE_B, 'b', KMOD_LSHIFT, nullptr, 'B'},
      {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr, 13},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, nullptr, 9},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, nullptr, 27},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, nullptr, 8},
      {"forward delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, nullptr, 127},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, nullptr, 28},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, nullptr, 29},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, nullptr, 30},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, nullptr, 31},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, nullptr, 1},
      {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, nullptr, 4},
      {"Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, nullptr, 11},
      {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, nullptr, 12},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, nullptr, 3},
      {"F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, nullptr, 16},
      {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr, 0},
      {"Control alone", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, nullptr, 0},
      {"Command alone", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI, nullptr, 0},
  };
  // With no composed text, the character comes from the key and modifiers alone, e.g. Shift+B
  // gives 'B' and Control+C gives 3; text beyond Latin-1 gives 0.
  for (auto &c : cases) {
    std::vector<SDL_Event> events{key(SDL_KEYDOWN, c.sc, c.sym, c.mod)};
    if (c.typed) events.push_back(text(c.typed));
    ASSERT_EQ(typesFor(events), (std::vector<int>{6, 5})) << c.what;
    EXPECT_EQ(gSeen[0].charCode, c.charCode) << c.what;
    EXPECT_EQ(gSeen[1].charCode, c.charCode) << c.what;
    // The release gives what the press gave.
    ASSERT_EQ(typesFor({key(SDL_KEYUP, c.sc, c.sym, c.mod)}), (std::vector<int>{7})) << c.what;
    EXPECT_EQ(gSeen[0].charCode, c.charCode) << c.what;
  }
}

TEST_F(EventsTest, KeysWithoutAnEngineCodeArriveAsNone) {
  // Page Up has a key code, 0x74, yet no engine key; Print Screen has neither and gives 0.
  typesFor({key(SDL_KEYDOWN, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP)});
  ASSERT_FALSE(gSeen.empty());
  EXPECT_EQ(gSeen[0].key, K_NONE);
  EXPECT_EQ(gSeen[0].macKeyCode, 0x74u);
  typesFor({key(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN)});
  ASSERT_FALSE(gSeen.empty());
  EXPECT_EQ(gSeen[0].key, K_NONE);
  EXPECT_EQ(gSeen[0].macKeyCode, 0u);
}

TEST_F(EventsTest, MouseButtonsCountTheOldWay) {
  const struct {
    Uint8 sdl;
    int button;
  } cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 3}, {SDL_BUTTON_X1, 4}};
  for (auto &c : cases) {
    // Down is type 3 and up is type 2; SDL's right button counts as 2 and middle as 3, and motion
    // alone below is type 1.
    EXPECT_EQ(typesFor({button(SDL_MOUSEBUTTONDOWN, c.sdl)}), (std::vector<int>{3}));
    EXPECT_EQ(gSeen[0].mouseButton, c.button) << (int)c.sdl;
    EXPECT_EQ(typesFor({button(SDL_MOUSEBUTTONUP, c.sdl)}), (std::vector<int>{2}));
    EXPECT_EQ(gSeen[0].mouseButton, c.button) << (int)c.sdl;
  }
  EXPECT_EQ(typesFor({plain(SDL_MOUSEMOTION)}), (std::vector<int>{1}));
}

TEST_F(EventsTest, SecondaryButtonStateIsKeptWithoutACallback) {
  // With no callback, the right button's state still follows presses and releases; a left press
  // leaves it set.
  t.window->setVykCallBack(nullptr);
  KInput::_rbuttonstate = false;
  typesFor({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(KInput::_rbuttonstate);
  typesFor({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)});
  EXPECT_TRUE(KInput::_rbuttonstate);
  typesFor({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)});
  EXPECT_FALSE(KInput::_rbuttonstate);
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(EventsTest, WheelCountsAwayFromThePlayerAndKeepsTheLow16Bits) {
  const struct {
    Sint32 y;
    Uint32 direction;
    int delta;
  } cases[] = {{3, SDL_MOUSEWHEEL_NORMAL, 3},
               {-2, SDL_MOUSEWHEEL_NORMAL, -2},
               {3, SDL_MOUSEWHEEL_FLIPPED, -3},
               {0x12345, SDL_MOUSEWHEEL_NORMAL, 0x2345}};
  for (auto &c : cases) {
    // A flipped wheel negates y, and 0x12345 keeps only its low 16 bits, 0x2345; the last value is
    // stored even when no callback is set.
    EXPECT_EQ(typesFor({wheel(c.y, c.direction)}), (std::vector<int>{11}));
    EXPECT_EQ(gSeen[0].wheelDelta, c.delta) << c.y;
    EXPECT_EQ(KInput::_lastWheelValue, c.delta) << c.y;
  }
  t.window->setVykCallBack(nullptr);
  typesFor({wheel(7, SDL_MOUSEWHEEL_NORMAL)});
  EXPECT_EQ(KInput::_lastWheelValue, 7);
}

TEST_F(EventsTest, CloseBoxAsksToQuitWithoutClosing) {
  EXPECT_FALSE(t.window->isQuit());
  // The close box sets quit but keeps the window open and calls no callback.
  typesFor({closeBox(id())});
  EXPECT_TRUE(t.window->isQuit());
  EXPECT_NE(t.window->getWindowHandle(), nullptr);
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(EventsTest, TheDesktopAskingToEndQuitsTheFrontWindowsGame) {
  typesFor({plain(SDL_QUIT)});
  EXPECT_TRUE(t.window->isQuit());
}

TEST_F(EventsTest, HandlersHearOnlyTheirOwnWindow) {
  WsWindow *other = ws::createWindow(0, 0, 32, 32, true, true);
  ASSERT_NE(other, nullptr);
  // A close box for another window must leave this window's quit flag unset.
  SDL_Event e = closeBox(ws::platformWindowId(other));
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  drain();
  EXPECT_FALSE(t.window->isQuit());
  ws::destroyWindow(other);
  typesFor({closeBox(id())});
  EXPECT_TRUE(t.window->isQuit());
}

TEST_F(EventsTest, EmptyQueueReturnsAtOnce) {
  drain();
  gSeen.clear();
  t.window->processEvents();
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(EventsTest, CommandQQuitsWhileTheWindowHasFocus) {
  // The window took the keyboard when it opened; wait for the server to say so.
  for (int i = 0; i < 200 && !t.window->hasFocus(); i++) t.window->processEvents();
  ASSERT_TRUE(t.window->hasFocus());
  // keyMap is a bit array indexed by key code: byte code>>3, bit code&7, so 0x0C is byte 1, bit 4.
  script.keyMap[0x0C >> 3] |= 1 << (0x0C & 7);  // Q alone
  t.window->processEvents();
  EXPECT_FALSE(t.window->isQuit());
  script.keyMap[0x37 >> 3] |= 1 << (0x37 & 7);  // and Command
  // With 0x37 held as well as Q, the next processEvents call sets quit.
  t.window->processEvents();
  EXPECT_TRUE(t.window->isQuit());
}

TEST_F(EventsTest, ABackgroundWindowWaitsUntilQuit) {
  for (int i = 0; i < 200 && !t.window->hasFocus(); i++) t.window->processEvents();
  // Another window takes the keyboard.
  WsWindow *other = ws::createWindow(0, 0, 32, 32, true, true);
  ws::showWindow(other);
  ws::raiseWindow(other);
  // Waits until the server has moved focus to the other window.
  for (int i = 0; i < 200 && t.window->hasFocus(); i++) t.window->processEvents();
  ASSERT_FALSE(t.window->hasFocus());
  // The close box is the only way out while it stays in the background.
  for (int i = 0; i < 50; i++) {
    SDL_Event move = plain(SDL_MOUSEMOTION);
    SDL_PushEvent(&move);
  }
  SDL_Event close = closeBox(id());
  SDL_PushEvent(&close);
  // Fifty motion events are queued ahead of the close box; the flip is expected to come back only
  // after the close box has set quit.
  t.window->flipBackBuffer(true, true);
  EXPECT_TRUE(t.window->isQuit());
  ws::destroyWindow(other);
}

TEST_F(EventsTest, PointerShowsOffTheDrawingAreaAndHidesOverIt) {
  const struct {
    const char *what;
    int x, y;
    bool visible;
  } leftHidden[] = {
      {"inside", 10, 10, false},      {"right edge is inside", 64, 64, false}, {"left of it", -1, 10, true},
      {"back over it", 10, 10, false}, {"below it", 10, 65, true},             {"over it again", 0, 0, false},
  };
  // The game asks for a hidden pointer, and each flip then shows or hides it by where the scripted
  // pointer is.
  KInput::hidePointer();
  for (auto &c : leftHidden) {
    script.pointerX = c.x;
    script.pointerY = c.y;
    t.window->flipBackBuffer(false, true);
    EXPECT_EQ(ws::cursorVisible(), c.visible) << c.what;
  }
  // A pointer the game left visible stays so until it leaves the area, and
  // is hidden when it comes back.
  script.pointerX = script.pointerY = 10;
  KInput::showPointer();
  t.window->flipBackBuffer(false, true);
  EXPECT_TRUE(ws::cursorVisible());
  script.pointerX = 100;
  t.window->flipBackBuffer(false, true);
  EXPECT_TRUE(ws::cursorVisible());
  script.pointerX = 10;
  t.window->flipBackBuffer(false, true);
  EXPECT_FALSE(ws::cursorVisible());
  // Shows the pointer again so later tests start from a visible one.
  KInput::showPointer();
}

TEST_F(EventsTest, MinimiseTwiceThenRestoreOnce) {
  KWindowGL *w = (KWindowGL *)t.window;
  // A second minimise is harmless, and a single restore clears the flag; a second restore leaves
  // it clear.
  w->minimize();
  w->minimize();
  EXPECT_TRUE(w->_minimized);
  w->restore();
  EXPECT_FALSE(w->_minimized);
  w->restore();
  EXPECT_FALSE(w->_minimized);
}

TEST(EventHandler, IsGoneWithTheWindow) {
  KWindow *w = KVyk::createKWindow(K_OPENGL, false);
  ASSERT_TRUE(w->createGameWindow(64, 64, 32, false, "full"));
  // The window's creation installs the global handler, and deleting the window clears both handler
  // references.
  EXPECT_NE(vykHandler1, nullptr);
  delete w;
  EXPECT_EQ(vykHandler1, nullptr);
  EXPECT_EQ(VykHandlerUpp1, nullptr);
  // The desktop asking to end after the window is gone reaches nobody.
  SDL_Event quit = plain(SDL_QUIT);
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  WsEvent *e = nullptr;
  // No window is left to process events, so the test drains the platform queue itself; SDL_QUIT
  // must then not set _quitGL.
  while (ws::receiveNextEvent(&e)) {
    ws::dispatchEvent(e);
    ws::releaseEvent(e);
  }
  EXPECT_FALSE(KWindowGL::_quitGL);
}

// Keys typed on the X server's keyboard, as a player types them.
std::vector<KEvent> gTyped;
bool recordKeyDown(KEvent *e) {
  if (e->type == K_EVENT_KEYDOWN) gTyped.push_back(*e);
  // Always true, so nothing is consumed; only key downs are recorded.
  return true;
}

TEST(TypedKeys, ArriveAsTheCharactersTyped) {
  TestWindow t(64, 64);
  // No script, so focus, keys and pointer come from the live X server.
  ws::setScriptedInput(nullptr);
  for (int i = 0; i < 200 && !t.window->hasFocus(); i++) t.window->processEvents();
  ASSERT_TRUE(t.window->hasFocus());
  while (SDL_PollEvent(nullptr)) t.window->processEvents();
  gTyped.clear();
  t.window->setVykCallBack(recordKeyDown);
  // system answers 0 only when xdotool ran and succeeded.
  ASSERT_EQ(system("xdotool key shift+a shift+1 KP_7 Left Shift_L"), 0);
  // Shift goes down for A and for 1 too: the typing has ended when a Shift
  // follows the Left arrow.
  auto ended = [] {
    // Character 28 is Left, as in the table above; the typing counts as ended only once a later
    // event is the left Shift.
    for (size_t i = 0; i + 1 < gTyped.size(); i++)
      if (gTyped[i].charCode == 28 && gTyped.back().key == K_LSHIFT) return true;
    return false;
  };
  // At most 3000 passes with 1 ms each, which bounds the wait to a few seconds.
  for (int i = 0; i < 3000 && !ended(); i++) {
    t.window->processEvents();
    SDL_Delay(1);
  }
  // xdotool holds Shift, and Num Lock for the keypad, around the keys
  // that need them: modifiers give no character.
  std::vector<int> chars;
  for (const KEvent &e : gTyped) {
    // The two key codes taken as the Shift and Num Lock that xdotool holds around keys.
    bool modifier = e.macKeyCode == 0x38 || e.macKeyCode == 0x47;
    if (modifier)
      EXPECT_EQ(e.charCode, 0) << "modifier " << e.macKeyCode;
    else
      chars.push_back(e.charCode);
  }
  // Shift+A gives 'A', Shift+1 gives '!', keypad 7 gives '7', and Left gives 28.
  EXPECT_EQ(chars, (std::vector<int>{'A', '!', '7', 28}));
  ASSERT_FALSE(gTyped.empty());
  EXPECT_EQ(gTyped.back().key, K_LSHIFT);
}

}  // namespace
