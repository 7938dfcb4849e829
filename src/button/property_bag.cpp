// SPDX-License-Identifier: MIT
// Case-insensitive property bag with default-skipping writes.
#include "button/property_bag.h"

#include <algorithm>

namespace purunimo {

namespace {
// Stores properties in a plain vector searched from the front, folding only ASCII letters when it
// compares keys. Both writing methods erase the matching entry before appending, which keeps keys
// unique and moves a rewritten key to the end.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool KeysMatch(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Fold(x) == Fold(y); });
}

bool SameValue(const PropertyValue& a, const PropertyValue& b) {
  // Values of different kinds are never equal: the number 0 and the text "0" differ.
  if (a.index() != b.index()) return false;
  if (const auto* fa = std::get_if<FontRef>(&a)) {
    const FontRef& fb = std::get<FontRef>(b);
    // A null font equals only another null one; this also guards the dereferences below. Comparing
    // the variants directly would compare font pointers, not descriptions.
    if (!*fa || !fb) return *fa == fb;
    return **fa == *fb;
  }
  return a == b;
}

// The pointer leads into entries_, so it must not be kept across a WriteProperty or Put.
const PropertyBag::Entry* PropertyBag::Find(std::string_view key) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return KeysMatch(e.key, key); });
  return it == entries_.end() ? nullptr : &*it;
}

PropertyValue PropertyBag::ReadProperty(std::string_view key,
                                        const PropertyValue& defaultValue) const {
  const Entry* entry = Find(key);
  return entry ? entry->value : defaultValue;
}

void PropertyBag::WriteProperty(std::string_view key, const PropertyValue& value,
                                const PropertyValue& defaultValue) {
  // key and value are read again after this erase, so neither may refer to data inside this bag's
  // own entries.
  std::erase_if(entries_, [&](const Entry& e) { return KeysMatch(e.key, key); });
  if (!SameValue(value, defaultValue)) entries_.push_back({std::string(key), value});
}

void PropertyBag::Put(std::string_view key, PropertyValue value) {
  std::erase_if(entries_, [&](const Entry& e) { return KeysMatch(e.key, key); });
  entries_.push_back({std::string(key), std::move(value)});
}

}  // namespace purunimo
