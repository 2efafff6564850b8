#ifndef HIDFIXTURE_H
#define HIDFIXTURE_H

// A machine's HID devices as the kernel shows them, built in a temporary
// folder: sys/bus/hid/devices/NAME links to the device's folder under
// sys/devices, which holds uevent, report_descriptor and the input device
// made of it (input/inputK/eventM), whose node is dev/input/eventM.
#include <ftw.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "input/Descriptors.h"
#include "input/HidRegistryRoot.h"
#include "support/Files.h"

struct HidFixture {
  std::string root;

  HidFixture() {
    char path[] = "/tmp/quarvel-hid-XXXXXX";
    root = mkdtemp(path);
    makeFolder("/sys/bus/hid/devices");
    makeFolder("/sys/devices/usb");
    makeFolder("/dev/input");
    hidreg::setRegistryRoot(root);
  }
  ~HidFixture() {
    hidreg::setRegistryRoot("");
    nftw(root.c_str(), [](const char *p, const struct stat *, int, FTW *) { return remove(p); }, 16,
         FTW_DEPTH | FTW_PHYS);
  }

  enum Node { kNode, kNoNodeFolder, kNodeMissing };

  // Adds a device; gives the path of its event node (made or not).
  std::string addDevice(const std::string &id, const std::string &name, const Bytes &descriptor, int event,
                        Node node = kNode) {
    std::string folder = "/sys/devices/usb/" + id;
    makeFolder(folder);
    std::string uevent = "DRIVER=hid-generic\nHID_ID=0003:00001234:00005678\nHID_NAME=" + name +
                         "\nHID_PHYS=usb-0000:00:14.0-1/input0\nMODALIAS=hid:b0003g0001v00001234p00005678\n";
    writeFileAt(root + folder + "/uevent", Bytes(uevent.begin(), uevent.end()));
    writeFileAt(root + folder + "/report_descriptor", descriptor);
    if (symlink(("../../../devices/usb/" + id).c_str(), (root + "/sys/bus/hid/devices/" + id).c_str()) != 0)
      abort();
    std::string nodePath = root + "/dev/input/event" + std::to_string(event);
    if (node == kNoNodeFolder) return nodePath;
    std::string input = folder + "/input/input" + std::to_string(event + 10);
    std::string eventFolder = input + "/event" + std::to_string(event);
    makeFolder(eventFolder);
    std::string eventUevent =
        "MAJOR=13\nMINOR=" + std::to_string(64 + event) + "\nDEVNAME=input/event" + std::to_string(event) + "\n";
    writeFileAt(root + eventFolder + "/uevent", Bytes(eventUevent.begin(), eventUevent.end()));
    if (node == kNode) writeFileAt(nodePath, {});
    return nodePath;
  }

  void makeFolder(const std::string &relative) {
    std::string path = root;
    size_t at = 1;
    while (at <= relative.size()) {
      size_t end = relative.find('/', at);
      if (end == std::string::npos) end = relative.size();
      path = root + relative.substr(0, end);
      mkdir(path.c_str(), 0755);
      at = end + 1;
    }
  }
};

// Appends kernel input events to a node file, as a device would send them.
inline void sendEvents(const std::string &node, std::initializer_list<input_event> events) {
  Bytes bytes = readFile(node);
  for (const input_event &e : events) {
    const uint8_t *p = (const uint8_t *)&e;
    bytes.insert(bytes.end(), p, p + sizeof e);
  }
  writeFileAt(node, bytes);
}

inline input_event inputEvent(uint16_t type, uint16_t code, int32_t value) {
  input_event e{};
  e.input_event_sec = 100;
  e.input_event_usec = 250;
  e.type = type;
  e.code = code;
  e.value = value;
  return e;
}

#endif
