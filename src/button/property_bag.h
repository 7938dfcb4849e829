// SPDX-License-Identifier: MIT
// The host's store of a control's properties: one entry per key, keys matched
// without regard to letter case, entries kept in the order they were written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "button/caption_label.h"

namespace purunimo {

using PropertyValue = std::variant<int64_t, std::string, FontRef>;

bool KeysMatch(std::string_view a, std::string_view b);

class PropertyBag {
 public:
  struct Entry {
    std::string key;
    PropertyValue value;
  };

  // The stored value, or the default when the key is missing.
  PropertyValue ReadProperty(std::string_view key, const PropertyValue& defaultValue) const;

  // A value equal to its default is not stored (an older entry for the key goes).
  void WriteProperty(std::string_view key, const PropertyValue& value,
                     const PropertyValue& defaultValue);

  // Stores a value as it is, as a host's saved form would hold it.
  void Put(std::string_view key, PropertyValue value);

  const Entry* Find(std::string_view key) const;
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// Values equal as the bag compares them: fonts by their description.
bool SameValue(const PropertyValue& a, const PropertyValue& b);

}  // namespace purunimo
