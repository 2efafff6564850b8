#ifndef HIDREGISTRY_H
#define HIDREGISTRY_H

// The device registry: the machine's HID devices as the kernel lists them
// (sysfs), each with its properties as a tree of named values, and event
// queues read from the device's event node. Devices and queues live as long
// as the process; asking again for the same device gives the same handle.
#include <cstdint>
#include <string>
#include <vector>

namespace hidreg {

// A property value: a number, a text, an array or a dictionary.
struct Property {
  enum Kind { kNumber, kText, kArray, kDictionary };
  Kind kind = kNumber;
  long number = 0;
  std::string text;
  std::vector<Property> items;     // array items, or dictionary values
  std::vector<std::string> keys;   // dictionary keys, one per value

  static Property makeNumber(long n);
  static Property makeText(const std::string &t);
  static Property makeArray();
  static Property makeDictionary();
  void set(const std::string &key, Property value);  // dictionaries
  const Property *find(const char *key) const;       // null when absent or not a dictionary
};

// Device properties: "Product" (text), "PrimaryUsagePage" and "PrimaryUsage"
// (numbers, when there is an application collection), "Elements" (array,
// when there are elements). Element dictionaries: "ElementCookie", "Usage",
// "UsagePage", "Type" (0 collection, 1 input, 2 output, 3 feature), "Min"
// and "Max" when declared, "CollectionType" and "Elements" for collections.

struct Device;
struct Queue;

// One event taken from a queue: which element changed, and to what.
struct QueueEvent {
  uint32_t cookie;
  int32_t value;
  uint64_t microseconds;  // the kernel's time stamp
};

// The HID devices, oldest connection first. False when the list itself
// cannot be read (no sysfs, no permission).
bool listDevices(std::vector<std::string> &ids);

// The handle of a listed device, the same one for as long as the device
// stays connected. Null when the device has gone in the meantime.
Device *deviceInterface(const std::string &id);

// The device's properties. False when its name or report descriptor cannot
// be read, or the descriptor is malformed.
bool readProperties(Device *device, Property &properties);

// Opens the device's event node, read-only and non-blocking. 0, or the
// errno of the failure (ENOENT: no node). An open device stays open, and
// opening it again changes nothing.
int openDevice(Device *device);

// The device's queue; a device has one. Null while the device is not open.
Queue *allocateQueue(Device *device);
// Empties the queue's element list and sets its depth (events held at once).
int createQueue(Queue *queue, uint32_t flags, int depth);
// Adds the element with this cookie. 0, or ENOENT when the device has no
// such element or the element reports no events.
int addElement(Queue *queue, uint32_t cookie);
int startQueue(Queue *queue);
int stopQueue(Queue *queue);
// The next event of a queued element, if one has arrived. Never blocks.
bool nextEvent(Queue *queue, QueueEvent &event);
// What the queue holds, for display.
int queueElementCount(const Queue *queue);
int queueDepth(const Queue *queue);
bool queueStarted(const Queue *queue);
// The path of the event node behind the queue's device.
std::string queueNodePath(const Queue *queue);

}  // namespace hidreg

#endif
