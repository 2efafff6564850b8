#ifndef HIDREGISTRY_H
#define HIDREGISTRY_H

/// @file HidRegistry.h
/// @brief The device registry behind the gamepad search, and the event
/// queues a game reads its gamepads from.
///
/// The machine's HID devices as the kernel lists them (sysfs), each with its
/// properties as a tree of named values, and event queues read from the
/// device's event node. In a web page, the browser's gamepads instead, each
/// described as a joystick, with queues of the changes seen in their state.
/// Devices and queues live as long as the process; asking again for the
/// same device gives the same handle.
/// @ingroup input
#include <cstdint>
#include <string>
#include <vector>

/// @brief The device registry.
namespace hidreg {

/// @brief A property value: a number, a text, an array or a dictionary.
///
/// Device properties: "Product" (text), "PrimaryUsagePage" and
/// "PrimaryUsage" (numbers, when there is an application collection),
/// "Elements" (array, when there are elements). Element dictionaries:
/// "ElementCookie", "Usage", "UsagePage", "Type" (0 collection, 1 input,
/// 2 output, 3 feature), "Min" and "Max" when declared, "CollectionType"
/// and "Elements" for collections.
struct Property {
  /// @brief What a value is.
  enum Kind {
    kNumber,      ///< A number, in `number`.
    kText,        ///< A text, in `text`.
    kArray,       ///< An array, in `items`.
    kDictionary,  ///< A dictionary: `keys` with their values in `items`.
  };
  Kind kind = kNumber;              ///< What this value is.
  long number = 0;                  ///< The number of a kNumber.
  std::string text;                 ///< The text of a kText.
  std::vector<Property> items;      ///< Array items, or dictionary values.
  std::vector<std::string> keys;    ///< Dictionary keys, one per value.

  /// @brief A number value.
  /// @param n The number.
  /// @return The value.
  static Property makeNumber(long n);
  /// @brief A text value.
  /// @param t The text.
  /// @return The value.
  static Property makeText(const std::string &t);
  /// @brief An empty array.
  /// @return The value.
  static Property makeArray();
  /// @brief An empty dictionary.
  /// @return The value.
  static Property makeDictionary();
  /// @brief Sets a dictionary's value for key.
  /// @param key The key.
  /// @param value The value, replacing any the key had.
  void set(const std::string &key, Property value);
  /// @brief A dictionary's value for key; null when absent or not a dictionary.
  /// @param key The key.
  /// @return The value, or null.
  const Property *find(const char *key) const;
};

/// @brief A HID device of the registry (opaque).
struct Device;
/// @brief A device's event queue (opaque).
struct Queue;

/// @brief One event taken from a queue: which element changed, and to what.
struct QueueEvent {
  uint32_t cookie;        ///< The element's cookie (see KHid.h).
  int32_t value;          ///< Its new value.
  uint64_t microseconds;  ///< The kernel's time stamp (the browser's, in a page).
};

/// @brief The HID devices, oldest connection first. False when the list
/// itself cannot be read (no sysfs, no permission).
/// @param ids Receives the devices' identifiers.
/// @return True when the list was read.
bool listDevices(std::vector<std::string> &ids);

/// @brief The handle of a listed device, the same one for as long as the
/// device stays connected. Null when the device has gone in the meantime.
/// @param id An identifier from listDevices.
/// @return The device, or null.
Device *deviceInterface(const std::string &id);

/// @brief The device's properties. False when its name or report
/// descriptor cannot be read, or the descriptor is malformed.
/// @param device The device.
/// @param properties Receives a dictionary of its properties.
/// @return True when they were read.
bool readProperties(Device *device, Property &properties);

/// @brief Opens the device's event node, read-only and non-blocking. 0, or
/// the errno of the failure (ENOENT: no node). An open device stays open,
/// and opening it again changes nothing.
/// @param device The device.
/// @return 0, or an errno value.
int openDevice(Device *device);

/// @brief The device's queue; a device has one. Null while the device is not open.
/// @param device The device.
/// @return Its queue, or null.
Queue *allocateQueue(Device *device);
/// @brief Empties the queue's element list and sets its depth (events held
/// at once); 0 on success.
/// @param queue The queue.
/// @param flags Not used; 0.
/// @param depth Events held at once.
/// @return 0, or an errno value.
int createQueue(Queue *queue, uint32_t flags, int depth);
/// @brief Adds the element with this cookie. 0, or ENOENT when the device
/// has no such element or the element reports no events.
/// @param queue The queue.
/// @param cookie The element's cookie.
/// @return 0, or ENOENT.
int addElement(Queue *queue, uint32_t cookie);
/// @brief Starts collecting the queued elements' events; 0 on success.
/// @param queue The queue.
/// @return 0, or an errno value.
int startQueue(Queue *queue);
/// @brief Stops collecting events; 0 on success.
/// @param queue The queue.
/// @return 0, or an errno value.
int stopQueue(Queue *queue);
/// @brief The next event of a queued element, if one has arrived. Never blocks.
/// @param queue The queue; null gives false.
/// @param event Receives the event.
/// @return True when an event was taken.
bool nextEvent(Queue *queue, QueueEvent &event);
/// @brief Number of elements the queue reports.
/// @param queue The queue.
/// @return The count.
int queueElementCount(const Queue *queue);
/// @brief Events the queue holds at once.
/// @param queue The queue.
/// @return The depth.
int queueDepth(const Queue *queue);
/// @brief The queue collects events.
/// @param queue The queue.
/// @return True while started.
bool queueStarted(const Queue *queue);
/// @brief The path of the event node behind the queue's device; in a
/// page, which has none, the gamepad's name in the registry.
/// @param queue The queue.
/// @return The path, such as /dev/input/event5 (gamepad0.1 in a page).
std::string queueNodePath(const Queue *queue);

}  // namespace hidreg

#endif
