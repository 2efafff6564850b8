// The device registry in a web page: the browser's gamepads (the Gamepad
// API), each one a device described the way a joystick's report
// descriptor is on the desktop, so that the gamepad search takes it as it
// stands: the browser's id text as its product, the generic desktop
// joystick usage (the search passes over the game pad usage, which a
// desktop game pad may declare), and in one application collection its
// axes (X, Y, ...) with their range, then its buttons 1, 2, ... in the
// browser's order.
//
// A browser shows a gamepad to a page only once a button is pressed on it
// with the page in view, and that is usually after the window opened and
// ran the search. As on the desktop, where a joystick plugged in later is
// not found either, the search finds it when it runs again: re-creating the
// window, or the game's own call of initHID.
#include <cerrno>
#include <cmath>

#include "input/web/BrowserGamepads.h"

namespace hidreg {

namespace {

enum : long { kGenericDesktop = 1, kJoystick = 4, kAxisX = 0x30, kButtonPage = 9 };
enum : long { kCollection = 0, kInput = 1, kApplication = 1 };
// The application collection's cookie; its elements follow from 2 on.
constexpr uint32_t kCollectionCookie = 1;

// Every gamepad met, oldest first. Handles stay valid for the life of the
// program, so queues handed out never dangle.
std::vector<std::unique_ptr<Device>> &devices() {
  static std::vector<std::unique_ptr<Device>> table;
  return table;
}

Device *connectedAt(int place) {
  for (auto &d : devices())
    if (d->connected && d->place == place) return d.get();
  return nullptr;
}

void meet(int place, const GamepadState &state) {
  static unsigned long connections = 0;
  auto device = std::make_unique<Device>();
  device->place = place;
  device->connection = ++connections;
  device->name = "gamepad" + std::to_string(place) + "." + std::to_string(device->connection);
  device->product = state.id;
  uint32_t cookie = kCollectionCookie;
  for (size_t i = 0; i < state.axes.size(); i++) device->elements.push_back({++cookie, true, (int)i});
  for (size_t i = 0; i < state.buttons.size(); i++) device->elements.push_back({++cookie, false, (int)i});
  device->reported.assign(device->elements.size(), 0);
  devices().push_back(std::move(device));
}

Property numbered(long cookie, long usagePage, long usage, long type) {
  Property p = Property::makeDictionary();
  p.set("ElementCookie", Property::makeNumber(cookie));
  p.set("Usage", Property::makeNumber(usage));
  p.set("UsagePage", Property::makeNumber(usagePage));
  p.set("Type", Property::makeNumber(type));
  return p;
}

Property elementProperties(const GamepadElement &e) {
  Property p = e.axis ? numbered(e.cookie, kGenericDesktop, kAxisX + e.number, kInput)
                      : numbered(e.cookie, kButtonPage, e.number + 1, kInput);
  p.set("Min", Property::makeNumber(e.axis ? -kAxisReach : 0));
  p.set("Max", Property::makeNumber(e.axis ? kAxisReach : 1));
  return p;
}

}  // namespace

int32_t elementValue(const GamepadElement &element, const GamepadState &state) {
  if (!element.axis) return (size_t)element.number < state.buttons.size() && state.buttons[element.number];
  double v = (size_t)element.number < state.axes.size() ? state.axes[element.number] : 0;
  if (!(v == v)) v = 0;  // a browser's NaN reads as the rest position
  v = v < -1 ? -1 : v > 1 ? 1 : v;
  return (int32_t)std::lround(v * kAxisReach);
}

void refreshDevices() {
  bool looked = lookAtGamepads();
  int places = looked ? gamepadPlaces() : 0;
  std::string id;
  for (auto &d : devices())
    if (d->connected && !(d->place < places && gamepadIdAt(d->place, id) && id == d->product)) d->connected = false;
  for (int place = 0; place < places; place++) {
    GamepadState state;
    if (!connectedAt(place) && gamepadAt(place, state)) meet(place, state);
  }
}

// The list is the browser's, so it can always be read; a page without the
// Gamepad API simply shows no gamepads.
bool listDevices(std::vector<std::string> &ids) {
  ids.clear();
  refreshDevices();
  for (auto &d : devices())
    if (d->connected) ids.push_back(d->name);
  return true;
}

Device *deviceInterface(const std::string &id) {
  for (auto &d : devices())
    if (d->connected && d->name == id) return d.get();
  return nullptr;
}

bool readProperties(Device *device, Property &properties) {
  if (!device) return false;
  properties = Property::makeDictionary();
  properties.set("Product", Property::makeText(device->product));
  properties.set("PrimaryUsagePage", Property::makeNumber(kGenericDesktop));
  properties.set("PrimaryUsage", Property::makeNumber(kJoystick));
  Property application = numbered(kCollectionCookie, kGenericDesktop, kJoystick, kCollection);
  application.set("CollectionType", Property::makeNumber(kApplication));
  if (!device->elements.empty()) {
    Property children = Property::makeArray();
    for (const GamepadElement &e : device->elements) children.items.push_back(elementProperties(e));
    application.set("Elements", std::move(children));
  }
  Property collections = Property::makeArray();
  collections.items.push_back(std::move(application));
  properties.set("Elements", std::move(collections));
  return true;
}

// A gamepad the browser no longer shows cannot be opened; its queue, if it
// had one, stays and reports nothing more.
int openDevice(Device *device) {
  if (!device) return EINVAL;
  if (!device->connected) return ENODEV;
  device->open = true;
  return 0;
}

}  // namespace hidreg
