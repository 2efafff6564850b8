#ifndef HIDDESCRIPTOR_H
#define HIDDESCRIPTOR_H

// A HID report descriptor read into a tree of elements: collections hold
// their children, and every field of an input, output or feature item that
// has a usage becomes an element of its own. Plain data, no platform calls.
#include <cstddef>
#include <cstdint>
#include <vector>

struct HidElement {
  enum Kind { kCollection, kInput, kOutput, kFeature };
  Kind kind = kInput;
  uint32_t cookie = 0;        // unique within the device, counted from 1 in descriptor order
  uint32_t usagePage = 0;
  uint32_t usage = 0;
  bool hasMin = false, hasMax = false;  // the descriptor declared a logical minimum / maximum
  int32_t min = 0, max = 0;
  uint32_t flags = 0;         // the main item's data bits (constant, variable, relative, ...)
  uint32_t collectionType = 0;  // for collections: 0 physical, 1 application, 2 logical, ...
  uint32_t reportId = 0;
  uint32_t reportSize = 0;    // bits per field
  uint32_t reportCount = 0;   // fields this element stands for (more than one: the last usage repeated)
  std::vector<HidElement> children;
};

struct HidDescriptor {
  std::vector<HidElement> elements;  // the top level
  bool hasPrimary = false;           // there is a top-level application collection
  uint32_t primaryUsagePage = 0, primaryUsage = 0;  // those of the first one
};

// Main item data bits used outside the parser.
enum : uint32_t { kHidConstant = 1u << 0, kHidVariable = 1u << 1, kHidRelative = 1u << 2 };

// Limits beyond which a descriptor is taken as broken or hostile.
enum : size_t {
  kHidMaxDescriptorSize = 4096,  // the largest descriptor a device may report
  kHidMaxDepth = 32,             // nested collections
  kHidMaxStack = 16,             // pushed global states
  kHidMaxUsages = 1024,          // usages named before one main item
  kHidMaxElements = 4096,        // elements in one device
  kHidMaxReportSize = 256,       // bits in one field
  kHidMaxReportCount = 4096,     // fields in one main item
};

// Parses `size` bytes. False, with `out` emptied and `why` naming the fault,
// for a truncated, unbalanced, reserved-item or oversized descriptor.
bool parseHidDescriptor(const uint8_t *data, size_t size, HidDescriptor &out, const char **why = nullptr);

#endif
