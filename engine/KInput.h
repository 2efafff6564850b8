#ifndef KINPUT_H
#define KINPUT_H

#include <cstdint>

#include "KPlatformTypes.h"

/// @file KInput.h
/// @brief Live keyboard and mouse state, and the engine's key codes.
/// @ingroup input

/// @brief The engine's key codes, one per key position of a US keyboard.
///
/// The values are part of the API: games store and compare them. Keys are
/// named after their US-keyboard position whatever the layout in use.
enum EKeyboardLayout {
  K_LEFT = 0,    ///< Left arrow (0).
  K_UP,          ///< Up arrow (1).
  K_DOWN,        ///< Down arrow (2).
  K_RIGHT,       ///< Right arrow (3).
  K_SPACE,       ///< Space bar (4).
  K_LSHIFT,      ///< Left Shift (5).
  K_RSHIFT,      ///< Right Shift (6).
  K_RETURN,      ///< Return (Enter) (7).
  K_RCONTROL,    ///< Right Control (8).
  K_LCONTROL,    ///< Left Control (9).
  K_F1,          ///< F1 (10).
  K_F2,          ///< F2 (11).
  K_F3,          ///< F3 (12).
  K_F4,          ///< F4 (13).
  K_F5,          ///< F5 (14).
  K_F6,          ///< F6 (15).
  K_F7,          ///< F7 (16).
  K_F8,          ///< F8 (17).
  K_F9,          ///< F9 (18).
  K_F10,         ///< F10 (19).
  K_F11,         ///< F11 (20).
  K_F12,         ///< F12 (21).
  K_BACKSPACE,   ///< Backspace (22).
  K_TAB,         ///< Tab (23).
  K_ESCAPE,      ///< Escape (24).
  K_A,           ///< Letter A (25).
  K_B,           ///< Letter B (26).
  K_C,           ///< Letter C (27).
  K_D,           ///< Letter D (28).
  K_E,           ///< Letter E (29).
  K_F,           ///< Letter F (30).
  K_G,           ///< Letter G (31).
  K_H,           ///< Letter H (32).
  K_I,           ///< Letter I (33).
  K_J,           ///< Letter J (34).
  K_K,           ///< Letter K (35).
  K_L,           ///< Letter L (36).
  K_M,           ///< Letter M (37).
  K_N,           ///< Letter N (38).
  K_O,           ///< Letter O (39).
  K_P,           ///< Letter P (40).
  K_Q,           ///< Letter Q (41).
  K_R,           ///< Letter R (42).
  K_S,           ///< Letter S (43).
  K_T,           ///< Letter T (44).
  K_U,           ///< Letter U (45).
  K_V,           ///< Letter V (46).
  K_W,           ///< Letter W (47).
  K_X,           ///< Letter X (48).
  K_Y,           ///< Letter Y (49).
  K_Z,           ///< Letter Z (50).
  K_0,           ///< Digit 0 of the main block (51).
  K_1,           ///< Digit 1 of the main block (52).
  K_2,           ///< Digit 2 of the main block (53).
  K_3,           ///< Digit 3 of the main block (54).
  K_4,           ///< Digit 4 of the main block (55).
  K_5,           ///< Digit 5 of the main block (56).
  K_6,           ///< Digit 6 of the main block (57).
  K_7,           ///< Digit 7 of the main block (58).
  K_8,           ///< Digit 8 of the main block (59).
  K_9,           ///< Digit 9 of the main block (60).
  K_NUMPAD0,     ///< Keypad 0 (61).
  K_NUMPAD1,     ///< Keypad 1 (62).
  K_NUMPAD2,     ///< Keypad 2 (63).
  K_NUMPAD3,     ///< Keypad 3 (64).
  K_NUMPAD4,     ///< Keypad 4 (65).
  K_NUMPAD5,     ///< Keypad 5 (66).
  K_NUMPAD6,     ///< Keypad 6 (67).
  K_NUMPAD7,     ///< Keypad 7 (68).
  K_NUMPAD8,     ///< Keypad 8 (69).
  K_NUMPAD9,     ///< Keypad 9 (70).
  K_MULTIPLY,    ///< Keypad * (71).
  K_ADD,         ///< Keypad + (72).
  K_SUBTRACT,    ///< Keypad - (73).
  K_DECIMAL,     ///< Keypad decimal point (74).
  K_DIVIDE,      ///< Keypad / (75).
  K_CLEAR,       ///< Clear (Num Lock on PC keyboards) (76).
  K_COMMAND,     ///< Command: either Super (Windows) key (77).
  K_LOPTION,     ///< Left Option: left Alt (78).
  K_ROPTION,     ///< Right Option: right Alt (AltGr) (79).
  K_CAPSLOCK,    ///< Caps Lock (80).
  K_F14,         ///< F14 (81).
  K_SEMICOLON,   ///< ; key (82).
  K_EQUALS,      ///< = key (83).
  K_COMMA,       ///< , key (84).
  K_MINUS,       ///< - key (85).
  K_PERIOD,      ///< . key (86).
  K_SLASH,       ///< / key (87).
  K_GRAVE,       ///< ` key (88).
  K_LBRACKET,    ///< [ key (89).
  K_BACKSLASH,   ///< \\ key (90).
  K_RBRACKET,    ///< ] key (91).
  K_QUOTE,       ///< ' key (92).
  K_NONE         ///< No key: the code of keys the engine does not know (93).
};

/// @brief One entry of the key table: the engine's code and the virtual key
/// code of that key position on a US keyboard.
struct KeyboardLayoutEntry {
  int32_t code;         ///< The engine's code (an EKeyboardLayout value).
  uint16_t macKeyCode;  ///< The key position's virtual key code.
};
/// @brief The key table, one entry per code from K_LEFT to K_NONE.
extern const KeyboardLayoutEntry KeyboardLayout[94];

/// @brief Live keyboard and mouse state, read by polling. Static members only.
///
/// Every query reads the state as it is now, so a loop that waits for a key
/// sees it released. Usable once the window is open.
/// @ingroup input
class KInput {
public:
  /// @brief Resets the input state and starts the gamepad search (see
  /// KHid.h); the window calls it when it opens.
  /// @param window The game's window.
  static void initInput(WindowRef window);
  /// @brief The key is down now.
  ///
  /// A tap that goes down and up between two looks is not seen; for an
  /// action once per press, see wasPressed.
  /// @param key The key; K_NONE and codes outside the table give false.
  /// @return True while the key is down.
  static bool isPressed(EKeyboardLayout key);
  /// @brief The key went down in the last frame: between the two latest
  /// presents. True for exactly one frame after each press.
  ///
  /// Gathered from the keyboard's events as they arrive, so a tap that goes
  /// down and up between two frames is not lost the way a look at isPressed
  /// once a frame would lose it. The edges of each frame are fixed when it
  /// is presented (KWindow::flipBackBuffer): what goes down while a frame is
  /// drawn is seen in the next. Use it for one-shot actions (fire, jump,
  /// pause, a menu choice); held keys repeat nothing here.
  /// @param key The key; K_NONE and codes outside the table give false.
  /// @return True when the key went down at least once in that time.
  static bool wasPressed(EKeyboardLayout key);
  /// @brief The key went up in the last frame, in the same way as wasPressed.
  /// @param key The key; K_NONE and codes outside the table give false.
  /// @return True when the key went up at least once in that time.
  static bool wasReleased(EKeyboardLayout key);
  /// @brief A mouse button went down in the last frame, in the same way as
  /// wasPressed.
  /// @param button 1 primary, 2 secondary, 3 middle (others up to 8 as the
  /// mouse numbers them); anything else gives false.
  /// @return True when the button went down at least once in that time.
  static bool wasButtonPressed(int button);
  /// @brief A mouse button went up in the last frame, in the same way as
  /// wasPressed.
  /// @param button As for wasButtonPressed.
  /// @return True when the button went up at least once in that time.
  static bool wasButtonReleased(int button);
  /// @brief Returns once the key is up.
  /// @param key The key.
  static void waitForKeyRelease(EKeyboardLayout key);
  /// @brief The engine's code of a virtual key code, K_NONE when it has none.
  /// @param macKeyCode A virtual key code of a US keyboard.
  /// @return The engine's code, or K_NONE.
  static EKeyboardLayout getVykKey(unsigned short macKeyCode);
  /// @brief Pointer x in the drawing area, from the left edge.
  /// @return Pixels from the left edge; may be outside the drawing area.
  static int getMouseX();
  /// @brief Pointer y in the drawing area, from the top edge.
  /// @return Pixels from the top edge; may be outside the drawing area.
  static int getMouseY();
  /// @brief The primary mouse button is down now.
  /// @return True while the button is down.
  static bool getLeftButtonState();
  /// @brief Shows the mouse pointer; balanced with hidePointer, so repeated
  /// calls are harmless.
  static void showPointer();
  /// @brief Hides the mouse pointer; balanced with showPointer.
  static void hidePointer();
  /// @brief Records the last mouse-wheel movement (the window's event
  /// handler calls it; read it in _lastWheelValue).
  /// @param value The movement, positive away from the player.
  static void setLastWheelValue(short value);

  /// @brief The pointer is wanted visible.
  static bool _cursorVisibility;
  /// @brief Show/hide balance: 0 shown, -1 hidden.
  static int32_t _cursorVis;
  /// @brief The secondary mouse button is held (kept by the event handler).
  static bool _rbuttonstate;
  /// @brief Last wheel movement (kept by the event handler).
  static short _lastWheelValue;
  /// @brief Reserved, always false: the gamepad search records what it
  /// finds in the variables of KHid.h.
  static bool joystick[2];
  /// @brief The window given to initInput.
  static WindowRef _hwnd;
};

#endif
