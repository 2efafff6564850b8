// The message where no X display can be opened for the dialog (a Wayland
// session without XWayland): a window of the game's own, drawn in software
// with the engine's own font, dismissed with Return, Escape, Space, a
// click or the close button.
#include <algorithm>
#include <cstdlib>

#include "../WsInternal.h"
#include "AlertDialog.h"
#include "text/EngineFont.h"

namespace ws {

namespace {
const int kScale = 2;                  // each font pixel is 2 by 2
const int kAdvance = text::kEngineCellWidth * kScale;
const int kLineHeight = (text::kEngineCellHeight + 1) * kScale;
const int kMargin = 16;
const int kButtonWidth = 80, kButtonHeight = 28;

void drawText(SDL_Surface *s, const std::string &text, int x, int y, Uint32 colour) {
  for (size_t i = 0; i < text.size(); i++) {
    const unsigned char *g = text::engineGlyph(text[i]);
    for (int row = 0; row < 8; row++)
      for (int col = 0; col < 5; col++)
        if ((g[row] >> (4 - col)) & 1) {
          SDL_Rect r = {x + (int)i * kAdvance + col * kScale, y + row * kScale, kScale, kScale};
          SDL_FillRect(s, &r, colour);
        }
  }
}

// Drawn at whatever size the compositor gave the window: the text at the
// top left, the button at the bottom right.
void draw(SDL_Window *window, const std::vector<std::string> &lines) {
  SDL_Surface *s = SDL_GetWindowSurface(window);
  if (!s) return;
  const SDL_Rect button = {s->w - kMargin - kButtonWidth, s->h - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
  const Uint32 paper = SDL_MapRGB(s->format, 236, 236, 236), ink = SDL_MapRGB(s->format, 20, 20, 20);
  SDL_FillRect(s, nullptr, paper);
  for (size_t i = 0; i < lines.size(); i++) drawText(s, lines[i], kMargin, kMargin + (int)i * kLineHeight, ink);
  SDL_FillRect(s, &button, ink);
  SDL_Rect face = {button.x + 2, button.y + 2, button.w - 4, button.h - 4};
  SDL_FillRect(s, &face, SDL_MapRGB(s->format, 210, 210, 210));
  drawText(s, "OK", button.x + (button.w - 2 * kAdvance) / 2, button.y + (button.h - 8 * kScale) / 2, ink);
  SDL_UpdateWindowSurface(window);
}
}  // namespace

bool showMessageWindow(const char *title, const char *text) {
  // Only a Wayland session has a desktop the X dialog could not reach.
  const char *wayland = getenv("WAYLAND_DISPLAY");
  if (!wayland || !wayland[0] || !videoAvailable()) return false;
  const std::vector<std::string> lines = appsvc::wrapAlertText(text);
  size_t columns = 0;
  for (const std::string &l : lines) columns = l.size() > columns ? l.size() : columns;
  const int width = std::max(kMargin * 2 + (int)columns * kAdvance, kButtonWidth + 2 * kMargin);
  const int height = kMargin * 3 + (int)lines.size() * kLineHeight + kButtonHeight;
  // Made hidden and then shown, so that the compositor meets it at its own
  // fixed size (sway floats such a window rather than tiling it).
  SDL_Window *window =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
  if (!window) return false;
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  draw(window, lines);
  const Uint32 id = SDL_GetWindowID(window);
  // Modal: every event meanwhile is the message's, as with the X dialog.
  for (bool open = true; open;) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 250)) continue;
    switch (e.type) {
      case SDL_KEYDOWN:
        if (e.key.windowID == id &&
            (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
             e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_SPACE))
          open = false;
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.windowID == id) open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != id) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          draw(window, lines);
        break;
      case SDL_QUIT:
        open = false;  // asked to end (a signal): the message goes first
        break;
      default:
        break;
    }
  }
  SDL_DestroyWindow(window);
  return true;
}

}  // namespace ws
