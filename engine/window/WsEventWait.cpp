// Waiting for the player: sleeping until the desktop sends something,
// instead of asking it again and again.
#include "WsInternal.h"

namespace ws {

bool eventPending() { return videoAvailable() && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

void waitForEvent(int timeoutMs) {
  if (!videoAvailable()) return;
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  if (x11WaitForInput(timeoutMs)) return;
  SDL_WaitEventTimeout(nullptr, timeoutMs);  // leaves the event queued
}

void waitForInput(int timeoutMs) {
  if (!videoAvailable()) return;
  // A script changes from another thread, and says nothing when it does.
  if (scriptedInput()) {
    SDL_Delay(1);
    return;
  }
  if (x11WaitForInput(timeoutMs)) return;
  // Elsewhere SDL's own wait ends on any queued event, so it only serves
  // while the queue is empty; a short nap does the rest.
  if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
    SDL_WaitEventTimeout(nullptr, timeoutMs);
  else
    SDL_Delay(4);
}

}  // namespace ws
