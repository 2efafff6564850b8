// How the kernel's HID input driver reports the elements we queue: the
// generic desktop axes as absolute (or, for relative items, relative) axes
// of the same order, and buttons numbered from a base that depends on the
// application the button belongs to.
#include <linux/input-event-codes.h>

#include "input/HidDescriptor.h"
#include "input/HidDeviceRecord.h"

namespace hidreg {

namespace {

enum : uint32_t { kGenericDesktop = 0x01, kButtonPage = 0x09 };
enum : uint32_t { kPointer = 0x01, kMouse = 0x02, kJoystick = 0x04, kGamePad = 0x05, kAxisX = 0x30, kAxisRz = 0x35 };

bool eventCodeOf(const HidElement &e, uint32_t application, EventCode &out) {
  if (e.kind != HidElement::kInput || (e.flags & kHidConstant)) return false;
  out.cookie = e.cookie;
  if (e.usagePage == kGenericDesktop && e.usage >= kAxisX && e.usage <= kAxisRz) {
    // X, Y, Z, Rx, Ry, Rz in both event families.
    out.type = (e.flags & kHidRelative) ? EV_REL : EV_ABS;
    out.code = (uint16_t)(e.usage - kAxisX);
    return true;
  }
  if (e.usagePage == kButtonPage && e.usage >= 1 && e.usage <= 0xFFFF) {
    uint32_t n = e.usage - 1;
    out.type = EV_KEY;
    switch (application) {
      case kJoystick: out.code = (uint16_t)(n <= 0xF ? BTN_JOYSTICK + n : BTN_TRIGGER_HAPPY + n - 0x10); break;
      case kGamePad: out.code = (uint16_t)(n <= 0xF ? BTN_GAMEPAD + n : BTN_TRIGGER_HAPPY + n - 0x10); break;
      case kMouse:
      case kPointer:
        if (n > 0xF) return false;
        out.code = (uint16_t)(BTN_MOUSE + n);
        break;
      default:
        if (n > 9) return false;
        out.code = (uint16_t)(BTN_MISC + n);
        break;
    }
    return out.code <= KEY_MAX;
  }
  return false;
}

void collect(const std::vector<HidElement> &elements, uint32_t application, std::vector<EventCode> &codes) {
  for (const HidElement &e : elements) {
    EventCode code;
    if (eventCodeOf(e, application, code)) codes.push_back(code);
    collect(e.children, application, codes);
  }
}

}  // namespace

std::vector<EventCode> eventCodesOf(const HidDescriptor &descriptor) {
  std::vector<EventCode> codes;
  for (const HidElement &top : descriptor.elements) {
    // Each top-level application collection is an application of its own.
    uint32_t application = top.kind == HidElement::kCollection && top.usagePage == kGenericDesktop ? top.usage : 0;
    EventCode code;
    if (eventCodeOf(top, application, code)) codes.push_back(code);
    collect(top.children, application, codes);
  }
  return codes;
}

}  // namespace hidreg
