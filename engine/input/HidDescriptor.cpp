// The report descriptor is a stream of items. Short items carry a one-byte
// prefix (tag, type, size) and 0, 1, 2 or 4 bytes of little-endian data; a
// long item (prefix 0xFE) names its own size and is skipped, as no device
// class defines one. Global items set state that lasts until changed (and
// can be pushed and popped), local items describe the next main item only,
// and main items (input, output, feature, collection, end collection) make
// the elements.
#include "input/HidDescriptor.h"

namespace {

enum ItemType { kMain = 0, kGlobal = 1, kLocal = 2, kReserved = 3 };

enum MainTag { kInputTag = 0x8, kOutputTag = 0x9, kCollectionTag = 0xA, kFeatureTag = 0xB, kEndCollectionTag = 0xC };

enum GlobalTag {
  kUsagePageTag = 0x0,
  kLogicalMinTag = 0x1,
  kLogicalMaxTag = 0x2,
  kPhysicalMinTag = 0x3,
  kPhysicalMaxTag = 0x4,
  kUnitExponentTag = 0x5,
  kUnitTag = 0x6,
  kReportSizeTag = 0x7,
  kReportIdTag = 0x8,
  kReportCountTag = 0x9,
  kPushTag = 0xA,
  kPopTag = 0xB,
};

enum LocalTag { kUsageTag = 0x0, kUsageMinTag = 0x1, kUsageMaxTag = 0x2 };

struct GlobalState {
  uint32_t usagePage = 0;
  bool hasMin = false, hasMax = false;
  int32_t logicalMin = 0;
  int32_t logicalMax = 0;          // as a signed number
  uint32_t logicalMaxUnsigned = 0;  // the same bytes unsigned
  int logicalMaxSize = 0;
  uint32_t reportSize = 0, reportId = 0, reportCount = 0;
};

struct LocalUsage {
  uint32_t value;
  bool extended;  // four bytes: the usage page is in the high half
};

struct LocalState {
  std::vector<LocalUsage> usages;
  bool hasUsageMin = false, hasUsageMax = false;
  LocalUsage usageMin{0, false}, usageMax{0, false};
};

class Parser {
public:
  Parser(const uint8_t *data, size_t size, HidDescriptor &out) : data_(data), size_(size), out_(out) {}

  const char *run() {
    if (size_ > kHidMaxDescriptorSize) return "descriptor too large";
    size_t at = 0;
    while (at < size_) {
      uint8_t prefix = data_[at++];
      if (prefix == 0xFE) {  // long item: size, tag, data
        if (size_ - at < 2) return "truncated long item";
        size_t length = data_[at];
        at += 2;
        if (size_ - at < length) return "truncated long item";
        at += length;
        continue;
      }
      static const size_t kSizes[4] = {0, 1, 2, 4};
      size_t length = kSizes[prefix & 3];
      if (size_ - at < length) return "truncated item";
      uint32_t u = 0;
      for (size_t i = 0; i < length; i++) u |= (uint32_t)data_[at + i] << (8 * i);
      int32_t s = signExtend(u, length);
      at += length;
      int type = (prefix >> 2) & 3, tag = prefix >> 4;
      const char *fault = nullptr;
      switch (type) {
        case kMain: fault = main(tag, u); break;
        case kGlobal: fault = global(tag, u, s, (int)length); break;
        case kLocal: fault = local(tag, u, length == 4); break;
        case kReserved: fault = "reserved item type"; break;
      }
      if (fault) return fault;
    }
    if (!open_.empty()) return "collection not closed";
    return nullptr;
  }

private:
  static int32_t signExtend(uint32_t u, size_t length) {
    switch (length) {
      case 1: return (int8_t)u;
      case 2: return (int16_t)u;
      case 4: return (int32_t)u;
      default: return 0;
    }
  }

  std::vector<HidElement> &current() { return open_.empty() ? out_.elements : open_.back().children; }

  bool addElement(HidElement &&e) {
    if (elementCount_ >= kHidMaxElements) return false;
    e.cookie = (uint32_t)++elementCount_;
    current().push_back(std::move(e));
    return true;
  }

  // A short usage takes the usage page in force at its main item.
  void resolve(const LocalUsage &l, uint32_t &page, uint32_t &usage) const {
    if (l.extended) {
      page = l.value >> 16;
      usage = l.value & 0xFFFF;
    } else {
      page = global_.usagePage;
      usage = l.value;
    }
  }

  const char *main(int tag, uint32_t u) {
    const char *fault = nullptr;
    switch (tag) {
      case kInputTag: fault = field(HidElement::kInput, u); break;
      case kOutputTag: fault = field(HidElement::kOutput, u); break;
      case kFeatureTag: fault = field(HidElement::kFeature, u); break;
      case kCollectionTag: fault = collection(u); break;
      case kEndCollectionTag:
        if (open_.empty()) {
          fault = "end of a collection that was not opened";
          break;
        }
        {
          HidElement done = std::move(open_.back());
          open_.pop_back();
          current().push_back(std::move(done));
        }
        break;
      default: fault = "reserved main item"; break;
    }
    local_ = LocalState();
    return fault;
  }

  const char *collection(uint32_t u) {
    if (open_.size() >= kHidMaxDepth) return "collections nested too deep";
    if (elementCount_ >= kHidMaxElements) return "too many elements";
    HidElement c;
    c.kind = HidElement::kCollection;
    c.collectionType = u & 0xFF;
    c.cookie = (uint32_t)++elementCount_;
    if (!local_.usages.empty()) resolve(local_.usages[0], c.usagePage, c.usage);
    if (open_.empty() && c.collectionType == 1 && !out_.hasPrimary) {
      out_.hasPrimary = true;
      out_.primaryUsagePage = c.usagePage;
      out_.primaryUsage = c.usage;
    }
    open_.push_back(std::move(c));
    return nullptr;
  }

  const char *field(HidElement::Kind kind, uint32_t flags) {
    const uint32_t count = global_.reportCount;
    const std::vector<LocalUsage> &usages = local_.usages;
    if (count == 0) return nullptr;
    if ((flags & kHidConstant) && usages.empty()) return nullptr;  // padding

    HidElement e;
    e.kind = kind;
    e.flags = flags;
    e.hasMin = global_.hasMin;
    e.hasMax = global_.hasMax;
    e.min = global_.hasMin ? global_.logicalMin : 0;
    e.max = global_.hasMax ? global_.logicalMax : 0;
    // 0 to 255 is often written in one byte (0xFF): with a non-negative
    // minimum, a maximum below it was meant unsigned.
    if (e.hasMin && e.hasMax && e.min >= 0 && e.max < e.min && global_.logicalMaxSize < 4)
      e.max = (int32_t)global_.logicalMaxUnsigned;
    e.reportId = global_.reportId;
    e.reportSize = global_.reportSize;

    if (usages.empty()) {
      e.reportCount = count;
      return addElement(std::move(e)) ? nullptr : "too many elements";
    }
    if (flags & kHidVariable) {
      // One field per usage; fields beyond the last usage repeat it.
      size_t n = usages.size() < count ? usages.size() : count;
      for (size_t i = 0; i < n; i++) {
        HidElement one = e;
        resolve(usages[i], one.usagePage, one.usage);
        one.reportCount = i + 1 == n ? count - (uint32_t)(n - 1) : 1;
        if (!addElement(std::move(one))) return "too many elements";
      }
      return nullptr;
    }
    // An array: its fields hold the index of whichever usage is active.
    for (const LocalUsage &l : usages) {
      HidElement one = e;
      resolve(l, one.usagePage, one.usage);
      one.reportCount = 1;
      if (!addElement(std::move(one))) return "too many elements";
    }
    return nullptr;
  }

  const char *global(int tag, uint32_t u, int32_t s, int length) {
    switch (tag) {
      case kUsagePageTag: global_.usagePage = u; break;
      case kLogicalMinTag:
        global_.hasMin = true;
        global_.logicalMin = s;
        break;
      case kLogicalMaxTag:
        global_.hasMax = true;
        global_.logicalMax = s;
        global_.logicalMaxUnsigned = u;
        global_.logicalMaxSize = length;
        break;
      case kPhysicalMinTag:
      case kPhysicalMaxTag:
      case kUnitExponentTag:
      case kUnitTag: break;
      case kReportSizeTag:
        if (u > kHidMaxReportSize) return "report size too large";
        global_.reportSize = u;
        break;
      case kReportIdTag:
        if (u == 0 || u > 255) return "report id out of range";
        global_.reportId = u;
        break;
      case kReportCountTag:
        if (u > kHidMaxReportCount) return "report count too large";
        global_.reportCount = u;
        break;
      case kPushTag:
        if (stack_.size() >= kHidMaxStack) return "global state pushed too deep";
        stack_.push_back(global_);
        break;
      case kPopTag:
        if (stack_.empty()) return "global state popped without a push";
        global_ = stack_.back();
        stack_.pop_back();
        break;
      default: return "reserved global item";
    }
    return nullptr;
  }

  const char *local(int tag, uint32_t u, bool extended) {
    switch (tag) {
      case kUsageTag:
        if (local_.usages.size() >= kHidMaxUsages) return "too many usages";
        local_.usages.push_back({u, extended});
        break;
      case kUsageMinTag:
        local_.hasUsageMin = true;
        local_.usageMin = {u, extended};
        return usageRange();
      case kUsageMaxTag:
        local_.hasUsageMax = true;
        local_.usageMax = {u, extended};
        return usageRange();
      default: break;  // designators, strings, delimiters: nothing we use
    }
    return nullptr;
  }

  // A range is complete once both ends are known, in either order.
  const char *usageRange() {
    if (!local_.hasUsageMin || !local_.hasUsageMax) return nullptr;
    LocalUsage lo = local_.usageMin, hi = local_.usageMax;
    local_.hasUsageMin = local_.hasUsageMax = false;
    // An extended end gives the page of both.
    bool extended = lo.extended || hi.extended;
    uint32_t page = lo.extended ? lo.value >> 16 : hi.extended ? hi.value >> 16 : 0;
    uint32_t first = extended ? lo.value & 0xFFFF : lo.value;
    uint32_t last = extended ? hi.value & 0xFFFF : hi.value;
    if (first > last) return "usage range runs backwards";
    if ((uint64_t)last - first + 1 > kHidMaxUsages - local_.usages.size()) return "too many usages";
    for (uint64_t v = first; v <= last; v++)
      local_.usages.push_back({extended ? page << 16 | (uint32_t)v : (uint32_t)v, extended});
    return nullptr;
  }

  const uint8_t *data_;
  size_t size_;
  HidDescriptor &out_;
  GlobalState global_;
  LocalState local_;
  std::vector<GlobalState> stack_;
  std::vector<HidElement> open_;  // collections still open, outermost first
  size_t elementCount_ = 0;
};

}  // namespace

bool parseHidDescriptor(const uint8_t *data, size_t size, HidDescriptor &out, const char **why) {
  out = HidDescriptor();
  if (!data && size) size = 0;
  Parser parser(data, size, out);
  const char *fault = parser.run();
  if (why) *why = fault;
  if (fault) {
    out = HidDescriptor();
    return false;
  }
  return true;
}
