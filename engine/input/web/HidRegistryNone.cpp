// The device registry in a web page: the page reaches no HID devices, so
// there is no device list, and the gamepad search finds no joysticks and
// goes on without them.
#include <cerrno>

#include "input/HidRegistry.h"

namespace hidreg {

bool listDevices(std::vector<std::string> &ids) {
  ids.clear();
  return false;
}

Device *deviceInterface(const std::string &) { return nullptr; }
bool readProperties(Device *, Property &) { return false; }
int openDevice(Device *) { return ENOENT; }
Queue *allocateQueue(Device *) { return nullptr; }
int createQueue(Queue *, uint32_t, int) { return EINVAL; }
int addElement(Queue *, uint32_t) { return ENOENT; }
int startQueue(Queue *) { return EINVAL; }
int stopQueue(Queue *) { return EINVAL; }
bool nextEvent(Queue *, QueueEvent &) { return false; }
int queueElementCount(const Queue *) { return 0; }
int queueDepth(const Queue *) { return 0; }
bool queueStarted(const Queue *) { return false; }
std::string queueNodePath(const Queue *) { return std::string(); }

}  // namespace hidreg
