// The kernel lists every HID device under sys/bus/hid/devices, one folder
// each (usually a link into the device tree), named bus:vendor:product.N
// with N counting connections. The folder's uevent gives HID_NAME, and
// report_descriptor holds the descriptor the device sent. The input device
// the kernel made of it sits below, in input/inputK/eventM, and its event
// node is /dev/input/eventM.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "input/HidDescriptor.h"
#include "input/HidDeviceRecord.h"
#include "input/HidRegistryRoot.h"

namespace hidreg {

namespace {

std::string gRoot;

// Every device met, by its folder. Handles stay valid for the life of the
// program (map entries do not move), so queues handed out never dangle.
std::map<std::string, Device> &devices() {
  static std::map<std::string, Device> table;
  return table;
}

std::string devicesFolder() { return gRoot + "/sys/bus/hid/devices"; }

// A small file read whole: at most `limit` bytes, so an oversized one shows
// as such to whoever checks its size.
bool readFile(const std::string &path, std::string &out, size_t limit) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buffer[4096];
  bool ok = true;
  while (out.size() < limit) {
    ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buffer, (size_t)n);
  }
  close(fd);
  return ok;
}

bool isFolder(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entries of a folder whose names begin with `prefix` and go on with a
// number, in the order of that number.
std::vector<std::string> numberedEntries(const std::string &folder, const char *prefix) {
  std::vector<std::pair<unsigned long, std::string>> found;
  if (DIR *dir = opendir(folder.c_str())) {
    size_t length = strlen(prefix);
    while (struct dirent *entry = readdir(dir)) {
      const char *name = entry->d_name;
      if (strncmp(name, prefix, length) != 0 || name[length] < '0' || name[length] > '9') continue;
      found.emplace_back(strtoul(name + length, nullptr, 10), name);
    }
    closedir(dir);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto &f : found) names.push_back(f.second);
  return names;
}

// The connection count after the last dot of a device's name (hexadecimal).
unsigned long connectionNumber(const std::string &id) {
  size_t dot = id.rfind('.');
  return dot == std::string::npos ? 0 : strtoul(id.c_str() + dot + 1, nullptr, 16);
}

std::string ueventValue(const std::string &uevent, const char *key) {
  std::string prefix = std::string(key) + "=";
  size_t at = 0;
  while (at < uevent.size()) {
    size_t end = uevent.find('\n', at);
    if (end == std::string::npos) end = uevent.size();
    if (uevent.compare(at, prefix.size(), prefix) == 0) return uevent.substr(at + prefix.size(), end - at - prefix.size());
    at = end + 1;
  }
  return "";
}

// The event node of the first input device the kernel made of this one.
std::string findEventNode(const std::string &devicePath) {
  std::string inputs = devicePath + "/input";
  for (const std::string &input : numberedEntries(inputs, "input")) {
    std::string folder = inputs + "/" + input;
    for (const std::string &event : numberedEntries(folder, "event")) {
      std::string uevent, name;
      if (readFile(folder + "/" + event + "/uevent", uevent, 4096)) name = ueventValue(uevent, "DEVNAME");
      if (name.empty()) name = "input/" + event;
      if (name.find("..") != std::string::npos) continue;
      return gRoot + "/dev/" + name;
    }
  }
  return "";
}

bool readDescriptor(const Device *device, HidDescriptor &descriptor) {
  std::string bytes;
  if (!readFile(device->path + "/report_descriptor", bytes, kHidMaxDescriptorSize + 1)) return false;
  return parseHidDescriptor((const uint8_t *)bytes.data(), bytes.size(), descriptor);
}

Property elementProperties(const HidElement &e) {
  Property p = Property::makeDictionary();
  p.set("ElementCookie", Property::makeNumber(e.cookie));
  p.set("Usage", Property::makeNumber(e.usage));
  p.set("UsagePage", Property::makeNumber(e.usagePage));
  p.set("Type", Property::makeNumber(e.kind));
  if (e.hasMin) p.set("Min", Property::makeNumber(e.min));
  if (e.hasMax) p.set("Max", Property::makeNumber(e.max));
  if (e.kind == HidElement::kCollection) {
    p.set("CollectionType", Property::makeNumber(e.collectionType));
    if (!e.children.empty()) {
      Property children = Property::makeArray();
      for (const HidElement &c : e.children) children.items.push_back(elementProperties(c));
      p.set("Elements", std::move(children));
    }
  }
  return p;
}

}  // namespace

void setRegistryRoot(const std::string &root) { gRoot = root; }

bool listDevices(std::vector<std::string> &ids) {
  ids.clear();
  DIR *dir = opendir(devicesFolder().c_str());
  if (!dir) return false;
  while (struct dirent *entry = readdir(dir))
    if (entry->d_name[0] != '.') ids.push_back(entry->d_name);
  closedir(dir);
  std::sort(ids.begin(), ids.end(), [](const std::string &a, const std::string &b) {
    unsigned long na = connectionNumber(a), nb = connectionNumber(b);
    return na != nb ? na < nb : a < b;
  });
  return true;
}

Device *deviceInterface(const std::string &id) {
  if (id.empty() || id.find('/') != std::string::npos || id == "." || id == "..") return nullptr;
  std::string path = devicesFolder() + "/" + id;
  if (!isFolder(path)) return nullptr;
  Device &device = devices()[path];
  device.path = path;
  return &device;
}

bool readProperties(Device *device, Property &properties) {
  if (!device) return false;
  std::string uevent;
  HidDescriptor descriptor;
  if (!readFile(device->path + "/uevent", uevent, 65536) || !readDescriptor(device, descriptor)) return false;
  properties = Property::makeDictionary();
  properties.set("Product", Property::makeText(ueventValue(uevent, "HID_NAME")));
  if (descriptor.hasPrimary) {
    properties.set("PrimaryUsagePage", Property::makeNumber(descriptor.primaryUsagePage));
    properties.set("PrimaryUsage", Property::makeNumber(descriptor.primaryUsage));
  }
  if (!descriptor.elements.empty()) {
    Property elements = Property::makeArray();
    for (const HidElement &e : descriptor.elements) elements.items.push_back(elementProperties(e));
    properties.set("Elements", std::move(elements));
  }
  return true;
}

int openDevice(Device *device) {
  if (!device) return EINVAL;
  if (device->fd >= 0) return 0;
  HidDescriptor descriptor;
  if (!readDescriptor(device, descriptor)) return EIO;
  device->nodePath = findEventNode(device->path);
  if (device->nodePath.empty()) return ENOENT;
  int fd = open(device->nodePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  device->fd = fd;
  device->codes = eventCodesOf(descriptor);
  return 0;
}

}  // namespace hidreg
