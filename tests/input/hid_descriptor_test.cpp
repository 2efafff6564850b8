// The report-descriptor parser on real-shaped descriptors, and on broken
// and hostile ones, which it must turn down without reading past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "input/Descriptors.h"
#include "input/HidDescriptor.h"

namespace {

bool parse(const Bytes &b, HidDescriptor &d, const char **why = nullptr) {
  return parseHidDescriptor(b.data(), b.size(), d, why);
}

// Every element in descriptor order, parents before their children.
void flatten(const std::vector<HidElement> &in, std::vector<const HidElement *> &out) {
  for (const HidElement &e : in) {
    out.push_back(&e);
    flatten(e.children, out);
  }
}

TEST(HidDescriptor, JoystickGivesItsTreeWithCookiesUsagesAndRanges) {
  HidDescriptor d;
  ASSERT_TRUE(parse(joystickDescriptor(), d));
  EXPECT_TRUE(d.hasPrimary);
  EXPECT_EQ(d.primaryUsagePage, 1u);
  EXPECT_EQ(d.primaryUsage, 4u);

  ASSERT_EQ(d.elements.size(), 1u);
  const HidElement &app = d.elements[0];
  EXPECT_EQ(app.kind, HidElement::kCollection);
  EXPECT_EQ(app.collectionType, 1u);
  ASSERT_EQ(app.children.size(), 4u);  // physical collection, three buttons; padding makes none
  const HidElement &physical = app.children[0];
  EXPECT_EQ(physical.kind, HidElement::kCollection);
  EXPECT_EQ(physical.collectionType, 0u);
  EXPECT_EQ(physical.usage, 1u);
  ASSERT_EQ(physical.children.size(), 2u);

  std::vector<const HidElement *> all;
  flatten(d.elements, all);
  const struct {
    uint32_t cookie, page, usage;
    int32_t min, max;
  } expected[] = {{1, 1, 4, 0, 0},   {2, 1, 1, 0, 0},  {3, 1, 0x30, 0, 255}, {4, 1, 0x31, 0, 255},
                  {5, 9, 1, 0, 1},   {6, 9, 2, 0, 1},  {7, 9, 3, 0, 1}};
  ASSERT_EQ(all.size(), 7u);
  for (size_t i = 0; i < all.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i]->cookie, expected[i].cookie);
    EXPECT_EQ(all[i]->usagePage, expected[i].page);
    EXPECT_EQ(all[i]->usage, expected[i].usage);
    if (all[i]->kind != HidElement::kCollection) {
      EXPECT_EQ(all[i]->kind, HidElement::kInput);
      EXPECT_TRUE(all[i]->hasMin && all[i]->hasMax);
      EXPECT_EQ(all[i]->min, expected[i].min);
      EXPECT_EQ(all[i]->max, expected[i].max);
      EXPECT_EQ(all[i]->reportCount, 1u);
    }
  }
  EXPECT_EQ(all[2]->reportSize, 8u);
  EXPECT_EQ(all[4]->reportSize, 1u);
}

TEST(HidDescriptor, KeyboardArrayOutputsAndRepeatedLastUsage) {
  HidDescriptor d;
  ASSERT_TRUE(parse(keyboardDescriptor(), d));
  EXPECT_EQ(d.primaryUsage, 6u);
  std::vector<const HidElement *> all;
  flatten(d.elements, all);
  // Application, 8 modifiers, 5 LEDs, 102 possible keys of the array.
  ASSERT_EQ(all.size(), 1u + 8 + 5 + 102);
  EXPECT_EQ(all[1]->usagePage, 7u);
  EXPECT_EQ(all[1]->usage, 0xE0u);
  EXPECT_EQ(all[9]->kind, HidElement::kOutput);
  EXPECT_EQ(all[9]->usagePage, 8u);
  EXPECT_EQ(all[14]->usage, 0u);
  EXPECT_EQ(all.back()->usage, 0x65u);
  EXPECT_FALSE(all.back()->flags & kHidVariable);

  // More fields than usages: the last element stands for the rest.
  Bytes vendor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02, 0x09, 0x03,
                  0x75, 0x08, 0x95, 0x40, 0xB1, 0x02, 0xC0};
  ASSERT_TRUE(parse(vendor, d));
  ASSERT_EQ(d.elements[0].children.size(), 2u);
  EXPECT_EQ(d.elements[0].children[0].kind, HidElement::kFeature);
  EXPECT_EQ(d.elements[0].children[0].usagePage, 0xFF00u);
  EXPECT_EQ(d.elements[0].children[0].reportCount, 1u);
  EXPECT_EQ(d.elements[0].children[1].reportCount, 63u);
}

TEST(HidDescriptor, GlobalStatePushPopExtendedUsagesAndLongItems) {
  Bytes b = {
      0x05, 0x01, 0x09, 0x04, 0xA1, 0x01,  // joystick application
      0x85, 0x03,                          // Report ID 3
      0x15, 0x81, 0x25, 0x7F,              // -127 to 127
      0x75, 0x08, 0x95, 0x01,              // one field of 8 bits
      0xA4,                                // Push
      0x15, 0x00, 0x25, 0xFF,              // 0 to 255, the maximum in one byte
      0x09, 0x30, 0x81, 0x02,
      0xB4,                                // Pop: back to -127 to 127
      0xFE, 0x02, 0x10, 0xAA, 0xBB,        // a long item, skipped whole
      0x0B, 0x31, 0x00, 0x01, 0x00,        // Usage (Generic Desktop, Y), four bytes
      0x05, 0x09,                          // the page in force is Button now
      0x81, 0x02,
      0x2A, 0x04, 0x00,                    // Usage Maximum (4) first ...
      0x1A, 0x02, 0x00,                    // ... then Usage Minimum (2)
      0x95, 0x03, 0x81, 0x02,
      0xC0,
  };
  HidDescriptor d;
  const char *why = nullptr;
  ASSERT_TRUE(parse(b, d, &why)) << why;
  const auto &c = d.elements[0].children;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].usage, 0x30u);
  EXPECT_EQ(c[0].min, 0);
  EXPECT_EQ(c[0].max, 255);
  EXPECT_EQ(c[0].reportId, 3u);
  EXPECT_EQ(c[1].usagePage, 1u);
  EXPECT_EQ(c[1].usage, 0x31u);
  EXPECT_EQ(c[1].min, -127);
  EXPECT_EQ(c[1].max, 127);
  EXPECT_EQ(c[1].reportId, 3u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(c[2 + i].usagePage, 9u);
    EXPECT_EQ(c[2 + i].usage, 2u + i);
  }

  // No logical range declared: the elements say so.
  ASSERT_TRUE(parse(joystickDescriptor({}), d));
  EXPECT_FALSE(d.elements[0].children[0].children[0].hasMin);
  EXPECT_FALSE(d.elements[0].children[0].children[0].hasMax);
}

TEST(HidDescriptor, BrokenAndHostileDescriptorsAreTurnedDown) {
  Bytes deep;
  for (int i = 0; i < 40; i++) deep = deep + Bytes{0xA1, 0x00};
  for (int i = 0; i < 40; i++) deep.push_back(0xC0);
  Bytes pushes;
  for (int i = 0; i < 40; i++) pushes.push_back(0xA4);
  Bytes manyElements = {0x05, 0x09, 0xA1, 0x01};
  for (int i = 0; i < 5; i++)
    manyElements = manyElements + Bytes{0x19, 0x01, 0x2A, 0x00, 0x04, 0x75, 0x01, 0x96, 0x00, 0x04, 0x81, 0x02};
  manyElements.push_back(0xC0);
  Bytes huge;  // pushes and pops, harmless but for their number
  for (size_t i = 0; i <= kHidMaxDescriptorSize; i++) huge.push_back(i % 2 ? 0xB4 : 0xA4);

  const struct {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"item data cut off", {0x05, 0x01, 0x26, 0xFF}},
      {"long item cut off", {0xFE, 0x08, 0x10, 0x01}},
      {"long item header cut off", {0xFE, 0x08}},
      {"end without a collection", {0x05, 0x01, 0xC0}},
      {"collection never closed", {0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x09, 0x30}},
      {"collections nested too deep", deep},
      {"pop without push", {0xB4}},
      {"push after push after push", pushes},
      {"report id 0", {0x85, 0x00}},
      {"report size of 4 GB", {0x77, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"report count of 65535", {0x96, 0xFF, 0xFF}},
      {"usage range backwards", {0x19, 0x05, 0x29, 0x01}},
      {"usage range of every usage", {0x19, 0x00, 0x2A, 0xFF, 0xFF}},
      {"reserved item type", {0x0C}},
      {"reserved global item", {0xC4}},
      {"reserved main item", {0x01, 0x00}},
      {"thousands of elements", manyElements},
      {"descriptor larger than a device may send", huge},
  };
  for (const auto &c : cases) {
    HidDescriptor d;
    d.hasPrimary = true;
    const char *why = nullptr;
    EXPECT_FALSE(parse(c.bytes, d, &why)) << c.what;
    EXPECT_NE(why, nullptr) << c.what;
    EXPECT_TRUE(d.elements.empty() && !d.hasPrimary) << c.what;
  }
  HidDescriptor d;
  EXPECT_TRUE(parseHidDescriptor(nullptr, 0, d));
  EXPECT_TRUE(d.elements.empty());
}

// Once the application collection is open, every shorter piece of the
// descriptor ends inside it or inside an item.
TEST(HidDescriptor, EveryCutOfAJoystickIsTurnedDown) {
  Bytes full = joystickDescriptor();
  for (size_t n = 6; n < full.size(); n++) {
    Bytes cut(full.begin(), full.begin() + n);
    HidDescriptor d;
    EXPECT_FALSE(parse(cut, d)) << n;
  }
}

// Random bytes and random damage to real descriptors: any answer will do,
// as long as a refusal leaves nothing behind and nothing is read past the
// end (the sanitizer build watches that).
TEST(HidDescriptor, RandomAndDamagedBytesAreHandled) {
  std::mt19937 random(1234);
  const Bytes seeds[] = {joystickDescriptor(), mouseDescriptor(), keyboardDescriptor()};
  int accepted = 0, refused = 0;
  for (int round = 0; round < 3000; round++) {
    Bytes b;
    if (round % 3 == 0) {
      b.resize(random() % 200);
      for (auto &x : b) x = (uint8_t)random();
    } else {
      b = seeds[round % 3];
      for (int k = 1 + random() % 4; k > 0; k--) b[random() % b.size()] = (uint8_t)random();
      b.resize(random() % (b.size() + 1));
    }
    // Exactly the bytes, in a buffer of their own, so a read past them is caught.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[b.size()]);
    std::copy(b.begin(), b.end(), exact.get());
    HidDescriptor d;
    if (parseHidDescriptor(exact.get(), b.size(), d)) {
      accepted++;
    } else {
      refused++;
      EXPECT_TRUE(d.elements.empty());
    }
  }
  // Both outcomes came up, so both paths were exercised.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
