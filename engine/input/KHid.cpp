#include "input/KHid.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "input/HidRegistry.h"

char gProduct[2][256];
hidreg::Queue *g_hid_queue[2];
HidCookie gXCookie[2], gYCookie[2];
int32_t gXLow[2], gXHigh[2], gYLow[2], gYHigh[2];
HidCookie gButtonCookie[2][32];
int32_t gButtonCount[2];
int32_t gHidSlot = 0;

void noprintf(const char *, ...) {}

namespace {

enum : long { kGenericDesktop = 1, kJoystick = 4, kAxisX = 0x30, kAxisY = 0x31, kButtonPage = 9 };

void walkHIDObject(const hidreg::Property &object);

// Everything a slot records of its joystick. A joystick put into a slot
// replaces all of it: nothing of an earlier one may leak into its queue.
void clearSlot(int slot) {
  g_hid_queue[slot] = nullptr;
  gXCookie[slot] = gYCookie[slot] = 0;
  gXLow[slot] = gXHigh[slot] = gYLow[slot] = gYHigh[slot] = 0;
  memset(gButtonCookie[slot], 0, sizeof gButtonCookie[slot]);
  gButtonCount[slot] = 0;
}

bool readNumber(const hidreg::Property &dictionary, const char *key, long &value) {
  const hidreg::Property *p = dictionary.find(key);
  if (!p || p->kind != hidreg::Property::kNumber) return false;
  value = p->number;
  return true;
}

// A quarter and three quarters of the way from min to max, each halving an
// arithmetic shift (rounding down), worked in 64 bits so no sum overflows.
void thresholds(const hidreg::Property &element, int32_t &low, int32_t &high) {
  long min = 0, max = 0;
  readNumber(element, "Min", min);  // a missing end counts as 0
  readNumber(element, "Max", max);
  int64_t mid = ((int64_t)min + max) >> 1;
  high = (int32_t)(((int64_t)max + mid) >> 1);
  low = (int32_t)(((int64_t)min + mid) >> 1);
}

void readHIDElement(const hidreg::Property &element) {
  long cookie, usage, usagePage;
  if (!readNumber(element, "ElementCookie", cookie) || !readNumber(element, "Usage", usage) ||
      !readNumber(element, "UsagePage", usagePage))
    return;
  if (usagePage == kGenericDesktop && usage == kAxisX) {
    gXCookie[gHidSlot] = (HidCookie)cookie;
    thresholds(element, gXLow[gHidSlot], gXHigh[gHidSlot]);
  } else if (usagePage == kGenericDesktop && usage == kAxisY) {
    gYCookie[gHidSlot] = (HidCookie)cookie;
    thresholds(element, gYLow[gHidSlot], gYHigh[gHidSlot]);
  } else if (usagePage == kButtonPage && usage >= 1 && usage <= 32) {
    gButtonCookie[gHidSlot][usage - 1] = (HidCookie)cookie;
    gButtonCount[gHidSlot]++;
  }
}

void walkHIDArray(const hidreg::Property &array) {
  if (array.kind != hidreg::Property::kArray) return;
  for (const hidreg::Property &value : array.items)
    if (value.kind == hidreg::Property::kDictionary) walkHIDObject(value);
}

// Children before their parent.
void walkHIDElement(const hidreg::Property &element) {
  if (const hidreg::Property *children = element.find("Elements")) walkHIDObject(*children);
  readHIDElement(element);
}

void walkHIDObject(const hidreg::Property &object) {
  if (object.kind == hidreg::Property::kArray)
    walkHIDArray(object);
  else if (object.kind == hidreg::Property::kDictionary)
    walkHIDElement(object);
  else
    noprintf("<unknown object>\n");
}

void setupHIDQueue(hidreg::Device *device) {
  hidreg::Queue *queue = hidreg::allocateQueue(device);
  if (!queue) return;
  noprintf("Queue allocated: %lx\n", (unsigned long)(uintptr_t)queue);
  int result = hidreg::createQueue(queue, 0, 8);
  noprintf("Queue create result: %lx\n", (long)result);
  result = hidreg::addElement(queue, gXCookie[gHidSlot]);
  noprintf("Queue added x axis result: %lx\n", (long)result);
  result = hidreg::addElement(queue, gYCookie[gHidSlot]);
  noprintf("Queue added y axis result: %lx\n", (long)result);
  // A device may repeat a button usage, so the count can pass the table.
  for (int i = 0; i < gButtonCount[gHidSlot] && i < 32; i++) {
    result = hidreg::addElement(queue, gButtonCookie[gHidSlot][i]);
    noprintf("Queue added button %d result: %lx\n", i + 1, (long)result);
  }
  result = hidreg::startQueue(queue);
  noprintf("Queue start result: %lx\n", (long)result);
  noprintf("Checking queue\n");
  g_hid_queue[gHidSlot] = queue;
}

// A device opened by an earlier search is still open: the registry hands
// back its node and its queue rather than opening them again.
void openHIDDevice(hidreg::Device *device) {
  int result = hidreg::openDevice(device);
  noprintf("Open result = %d\n", result);
  setupHIDQueue(device);
}

}  // namespace

void initHID() {
  // Queues stay with their devices in the registry, so forgetting a slot's
  // queue here loses nothing, and a slot reading "None Found" holds none.
  for (int slot = 0; slot < 2; slot++) {
    clearSlot(slot);
    strcpy(gProduct[slot], "None Found");
  }
  noprintf("THis is in the HID init code \n");
  findGamepads();
}

// The registry needs no connection of its own, and a device handle is plain
// memory that cannot fail to be made or given back, so nothing here is
// fatal: the worst the registry can report is a list it cannot read.
int findGamepads() {
  noprintf("Find Gamepads\n");
  std::vector<std::string> ids;
  if (!hidreg::listDevices(ids)) {
    // No device list (no sysfs, no permission): no joysticks, and the
    // program goes on without them.
    noprintf("No devices found!\n");
    fflush(stdout);
    return -1;
  }
  gHidSlot = 0;
  for (const std::string &id : ids) {
    hidreg::Device *device = hidreg::deviceInterface(id);
    if (!device) continue;  // gone since it was listed
    hidreg::Property properties;
    // A device whose descriptor cannot be read is skipped: it has no
    // cookies of its own to queue.
    if (!hidreg::readProperties(device, properties)) continue;
    long usage = 0, usagePage = 0;
    readNumber(properties, "PrimaryUsage", usage);
    readNumber(properties, "PrimaryUsagePage", usagePage);
    if (usage != kJoystick || usagePage != kGenericDesktop) continue;

    clearSlot(gHidSlot);
    const hidreg::Property *product = properties.find("Product");
    snprintf(gProduct[gHidSlot], sizeof gProduct[gHidSlot], "%s",
             product && product->kind == hidreg::Property::kText ? product->text.c_str() : "");
    // A joystick without elements simply records none.
    if (const hidreg::Property *elements = properties.find("Elements")) walkHIDArray(*elements);

    openHIDDevice(device);
    if (gHidSlot == 0) gHidSlot = 1;
  }
  noprintf("Done with the gampepad init\n");
  return 0;
}

void closeHID() {}
