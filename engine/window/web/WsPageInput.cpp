// Input in a page. SDL follows the page's pointer and keys itself; the
// browser hands them over only while the program has given control back,
// so waiting for input is a series of short naps that do just that.
#include <emscripten.h>

#include "../WsInternal.h"
#include "AppServices.h"

namespace ws {

// There is no X server to ask for the pointer: SDL's state is the live one.
bool x11Pointer(int *, int *, bool *) { return false; }
bool x11WindowPointer(SDL_Window *, int *, int *) { return false; }

bool x11WaitForInput(int timeoutMs) {
  const uint64_t end = appsvc::realMicroseconds() + (uint64_t)timeoutMs * 1000u;
  do {
    emscripten_sleep(4);
    SDL_PumpEvents();
  } while (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && appsvc::realMicroseconds() < end);
  return true;
}

}  // namespace ws
