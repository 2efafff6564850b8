// SDL's events in the layer's terms: button numbers, the repeat flag, the
// wheel, the close request, and the character a key press gives.
#include <cstring>

#include "WsInternal.h"

namespace ws {

namespace {

// Keys whose character does not depend on layout or modifiers: the control
// keys give their control codes, as the old keyboard did, and the keypad
// gives its digits and signs whether or not Num Lock is on.
struct FixedChar {
  SDL_Scancode scancode;
  uint8_t ch;
};
const FixedChar kFixed[] = {
    {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_TAB, 9},        {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_DELETE, 127},   {SDL_SCANCODE_LEFT, 28},
    {SDL_SCANCODE_RIGHT, 29},    {SDL_SCANCODE_UP, 30},        {SDL_SCANCODE_DOWN, 31},
    {SDL_SCANCODE_HOME, 1},      {SDL_SCANCODE_END, 4},        {SDL_SCANCODE_PAGEUP, 11},
    {SDL_SCANCODE_PAGEDOWN, 12}, {SDL_SCANCODE_KP_ENTER, 3},   {SDL_SCANCODE_INSERT, 5},
    {SDL_SCANCODE_HELP, 5},      {SDL_SCANCODE_KP_0, '0'},     {SDL_SCANCODE_KP_1, '1'},
    {SDL_SCANCODE_KP_2, '2'},    {SDL_SCANCODE_KP_3, '3'},     {SDL_SCANCODE_KP_4, '4'},
    {SDL_SCANCODE_KP_5, '5'},    {SDL_SCANCODE_KP_6, '6'},     {SDL_SCANCODE_KP_7, '7'},
    {SDL_SCANCODE_KP_8, '8'},    {SDL_SCANCODE_KP_9, '9'},     {SDL_SCANCODE_KP_PERIOD, '.'},
    {SDL_SCANCODE_KP_MULTIPLY, '*'}, {SDL_SCANCODE_KP_PLUS, '+'}, {SDL_SCANCODE_KP_MINUS, '-'},
    {SDL_SCANCODE_KP_DIVIDE, '/'},   {SDL_SCANCODE_KP_EQUALS, '='},
};

bool fixedChar(SDL_Scancode sc, uint8_t *ch) {
  // Every function key gives the same code.
  if ((sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) || (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)) {
    *ch = 16;
    return true;
  }
  for (const FixedChar &f : kFixed)
    if (f.scancode == sc) {
      *ch = f.ch;
      return true;
    }
  return false;
}

// The first character of UTF-8 text as one Latin-1 byte; 0 beyond it.
uint8_t firstChar(const char *text) {
  const unsigned char *s = (const unsigned char *)text;
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80) {
    unsigned cp = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    return cp < 256 ? (uint8_t)cp : 0;
  }
  return 0;
}

// When the desktop composed no text (Control held, text input off): the
// key's own character, capitals with Shift or Caps Lock, control codes
// with Control.
uint8_t charFromKey(const SDL_Keysym &k) {
  SDL_Keycode sym = k.sym;
  if (sym < 32 || sym > 126) return 0;
  bool letter = sym >= 'a' && sym <= 'z';
  if (letter && (k.mod & KMOD_CTRL)) return (uint8_t)(sym & 0x1F);
  bool shifted = ((k.mod & KMOD_SHIFT) != 0) != ((k.mod & KMOD_CAPS) != 0);
  if (letter && shifted) return (uint8_t)(sym - 'a' + 'A');
  return (uint8_t)sym;
}

// What each key gave when it went down, for its key-up; -1 before that.
int gDownChar[SDL_NUM_SCANCODES];
struct ClearDownChars {
  ClearDownChars() {
    for (int &c : gDownChar) c = -1;
  }
} gClearDownChars;

// The character of a key press. The text event that the desktop queues
// right behind the press carries the character with layout and modifiers
// applied; it is taken off the queue here, as part of the key event.
uint8_t keyDownChar(const SDL_KeyboardEvent &key) {
  SDL_Event next;
  bool text = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
              next.type == SDL_TEXTINPUT && SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1;
  uint8_t ch;
  if (fixedChar(key.keysym.scancode, &ch)) return ch;
  if (text) return firstChar(next.text.text);
  return charFromKey(key.keysym);
}

// Events of the full screen (and the desktop's request to end) belong to
// the window the full screen was entered from, if it still exists.
WsWindow *targetOf(Uint32 windowId) {
  WsWindow *w = windowForId(windowId);
  return w ? w : frontWindow();
}

}  // namespace

void translateEvent(const SDL_Event &e, WsEvent *out) {
  memset(out, 0, sizeof *out);
  out->kind = kEventOther;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      out->kind = e.type == SDL_MOUSEBUTTONDOWN ? kEventMouseDown : kEventMouseUp;
      out->window = targetOf(e.button.windowID);
      out->hasButton = true;
      // The old numbering puts the secondary (right) button second.
      int b = e.button.button;
      out->button = b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : b;
      break;
    }
    case SDL_MOUSEMOTION:
      out->kind = kEventMouseMoved;
      out->window = targetOf(e.motion.windowID);
      break;
    case SDL_MOUSEWHEEL:
      out->kind = kEventMouseWheel;
      out->window = targetOf(e.wheel.windowID);
      out->hasWheel = true;
      // Positive is away from the player, as the old wheel counted.
      out->wheelDelta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      out->kind = e.type == SDL_KEYUP ? kEventKeyUp : e.key.repeat ? kEventKeyRepeat : kEventKeyDown;
      out->window = targetOf(e.key.windowID);
      SDL_Scancode sc = e.key.keysym.scancode;
      int mac = macKeyForScancode(sc);
      if (mac >= 0) {
        out->hasKey = true;
        out->macKeyCode = (uint32_t)mac;
      }
      uint8_t ch;
      if (e.type == SDL_KEYDOWN) {
        ch = keyDownChar(e.key);
        if (sc >= 0 && sc < SDL_NUM_SCANCODES) gDownChar[sc] = ch;
      } else {
        // A release gives what the press gave.
        int down = (sc >= 0 && sc < SDL_NUM_SCANCODES) ? gDownChar[sc] : -1;
        if (down >= 0)
          ch = (uint8_t)down;
        else if (!fixedChar(sc, &ch))
          ch = charFromKey(e.key.keysym);
      }
      out->hasChar = true;  // keys that give none give 0
      out->charCode = ch;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out->kind = kEventWindowClose;
        out->window = targetOf(e.window.windowID);
      }
      break;
    case SDL_QUIT:  // the desktop asks the program to end (signals too)
      out->kind = kEventWindowClose;
      out->window = frontWindow();
      break;
    default:
      break;
  }
}

}  // namespace ws
