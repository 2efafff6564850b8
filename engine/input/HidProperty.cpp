// The registry's property values: numbers, texts, arrays and
// dictionaries, as every platform's registry hands them out.
#include "input/HidRegistry.h"

namespace hidreg {

Property Property::makeNumber(long n) {
  Property p;
  p.kind = kNumber;
  p.number = n;
  return p;
}

Property Property::makeText(const std::string &t) {
  Property p;
  p.kind = kText;
  p.text = t;
  return p;
}

Property Property::makeArray() {
  Property p;
  p.kind = kArray;
  return p;
}

Property Property::makeDictionary() {
  Property p;
  p.kind = kDictionary;
  return p;
}

// If the key is already present, its value is replaced in the same position; otherwise the key is
// appended. keys and items are parallel, so their indices must stay in step.
void Property::set(const std::string &key, Property value) {
  for (size_t i = 0; i < keys.size(); i++)
    if (keys[i] == key) {
      items[i] = std::move(value);
      return;
    }
  keys.push_back(key);
  items.push_back(std::move(value));
}

// Returns null for any kind other than dictionary and for a missing key. The pointer refers into
// items, so a later set that appends can leave it dangling.
const Property *Property::find(const char *key) const {
  if (kind != kDictionary) return nullptr;
  for (size_t i = 0; i < keys.size(); i++)
    if (keys[i] == key) return &items[i];
  return nullptr;
}

}  // namespace hidreg
