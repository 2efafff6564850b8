#ifndef HIDDEVICERECORD_H
#define HIDDEVICERECORD_H

// What the registry keeps of a device and of its queue; shared by the
// registry's own files only.
#include <linux/input.h>

#include <memory>
#include <string>
#include <vector>

#include "input/HidRegistry.h"

struct HidDescriptor;

namespace hidreg {

// Which event of the event node reports an element.
struct EventCode {
  uint32_t cookie;
  uint16_t type, code;
};

struct Queue {
  Device *device = nullptr;
  int depth = 0;
  bool started = false;
  std::vector<EventCode> elements;
  std::vector<input_event> pending;
  size_t next = 0;
};

struct Device {
  std::string path;      // the device's folder in sysfs
  std::string nodePath;  // its event node, once looked for
  int fd = -1;
  std::vector<EventCode> codes;
  std::unique_ptr<Queue> queue;  // made on first use
};

// The events through which the kernel reports the input elements of a
// parsed descriptor.
std::vector<EventCode> eventCodesOf(const ::HidDescriptor &descriptor);

}  // namespace hidreg

#endif
