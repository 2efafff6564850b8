#ifndef BROWSERGAMEPADS_H
#define BROWSERGAMEPADS_H

// What the page's device registry keeps of the browser's gamepads and of
// their queues, and how it looks at them; shared by the registry's own
// files only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/HidRegistry.h"

namespace hidreg {

// One gamepad as the browser showed it at the last look.
struct GamepadState {
  std::string id;              // the browser's id text
  std::vector<double> axes;    // -1 to 1
  std::vector<bool> buttons;   // held or not
  double milliseconds = 0;     // the browser's time of its last change
};

// Looks at the browser's gamepads afresh (navigator.getGamepads). False
// when the page has no Gamepad API (or there is no page: the tools under
// node), which counts as no gamepads.
bool lookAtGamepads();
// The number of places the last look gave (the browser keeps a gamepad's
// place while it stays connected, and leaves empty ones).
int gamepadPlaces();
// The gamepad in `place` at the last look; false when the place is empty.
bool gamepadAt(int place, GamepadState &state);
// Only its id text, without reading its axes and buttons: enough to tell
// whether a place still holds the gamepad met there.
bool gamepadIdAt(int place, std::string &id);

// An axis or a button of a gamepad, by its cookie.
struct GamepadElement {
  uint32_t cookie;
  bool axis;   // an axis, or else a button
  int number;  // its index among the gamepad's axes or buttons
};

// The axes a gamepad is described with: the first nine, as the generic
// desktop usages X, Y, Z, Rx, Ry, Rz, Slider, Dial and Wheel; and its
// buttons, up to 64.
constexpr int kMostAxes = 9;
constexpr int kMostButtons = 64;
// An axis reads -kAxisReach to kAxisReach, a button 0 or 1.
constexpr int32_t kAxisReach = 32767;
// An element's value in a gamepad's state.
int32_t elementValue(const GamepadElement &element, const GamepadState &state);

struct Queue {
  Device *device = nullptr;
  int depth = 0;
  bool started = false;
  std::vector<size_t> elements;  // indices into the device's elements
  std::vector<QueueEvent> pending;
  size_t next = 0;
};

struct Device {
  int place = 0;                 // where the browser shows it
  unsigned long connection = 0;  // counts the gamepads met, from 1
  std::string name;              // the registry's identifier
  std::string product;           // the browser's id text when first met
  bool connected = true;         // false for good once the browser lost it
  bool open = false;
  std::vector<GamepadElement> elements;
  // Each element's value as last queued; at rest (0) when the gamepad is
  // first met, so the press that showed it to the page is an event too.
  std::vector<int32_t> reported;
  std::unique_ptr<Queue> queue;  // made on first use
};

// Looks at the gamepads again and brings the device list up to date: a
// gamepad the browser no longer shows in its place is gone for good, and
// one in a place that held none (or another) is a new device.
void refreshDevices();

}  // namespace hidreg

#endif
