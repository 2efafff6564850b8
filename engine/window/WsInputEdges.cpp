// Key and button edges gathered from the events as SDL takes them in, so
// a tap that goes down and up between two frames is still seen. The watch
// sees every event whoever later takes it off the queue (or nobody does);
// each present moves what was gathered into the frame's set and starts
// again, so an edge is seen in exactly one frame.
#include <cstring>
#include <mutex>

#include "WsInternal.h"

namespace ws {

namespace {

std::mutex gLock;     // events can be pushed from any thread
InputEdges gGathering;  // since the last present
InputEdges gFrame;      // between the last two presents

void setBit(uint8_t map[16], int code) { map[code >> 3] |= (uint8_t)(1u << (code & 7)); }

int watchEdges(void *, SDL_Event *e) {
  switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e->key.repeat) break;  // a held key went down once
      int mac = macKeyForScancode(e->key.keysym.scancode);
      if (mac < 0 || mac > 127) break;
      std::lock_guard<std::mutex> hold(gLock);
      setBit(e->type == SDL_KEYDOWN ? gGathering.keysDown : gGathering.keysUp, mac);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Numbered as the button events are: the secondary button second.
      int b = e->button.button;
      b = b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : b;
      if (b < 1 || b > 8) break;
      std::lock_guard<std::mutex> hold(gLock);
      uint8_t &set = e->type == SDL_MOUSEBUTTONDOWN ? gGathering.buttonsDown : gGathering.buttonsUp;
      set = (uint8_t)(set | (1u << (b - 1)));
      break;
    }
    default:
      break;
  }
  return 1;
}

}  // namespace

void watchInputEdges() { SDL_AddEventWatch(watchEdges, nullptr); }

void latchInputEdges() {
  // What the desktop has sent so far belongs to the frame just shown.
  if (videoAvailable()) SDL_PumpEvents();
  std::lock_guard<std::mutex> hold(gLock);
  gFrame = gGathering;
  gGathering = InputEdges();
}

InputEdges frameInputEdges() {
  std::lock_guard<std::mutex> hold(gLock);
  return gFrame;
}

}  // namespace ws
