// SPDX-License-Identifier: MIT
// Reading and writing the button's stored properties. A stored value of the wrong
// kind or out of range leaves its setting as it was.
#include <limits>
#include <optional>

#include "button/command.h"

namespace purunimo {

namespace {

constexpr std::string_view kCaptionReadDefault = "Command1";
constexpr std::string_view kCaptionWriteDefault = "Command";

// Reads a number, or nothing when the key holds text or a font.
std::optional<int64_t> ReadNumber(const PropertyBag& bag, std::string_view key, int64_t def) {
  PropertyValue v = bag.ReadProperty(key, def);
  if (const auto* n = std::get_if<int64_t>(&v)) return *n;
  return std::nullopt;
}

}  // namespace

void Command::ReadProperties(const PropertyBag& bag) {
  if (auto n = ReadNumber(bag, "Enabled", kTrue16)) {
    m_.Enabled = *n != 0 ? kTrue16 : kFalse16;
  }

  PropertyValue caption = bag.ReadProperty("Caption", std::string(kCaptionReadDefault));
  if (const auto* text = std::get_if<std::string>(&caption)) label_.text = *text;

  PropertyValue font = bag.ReadProperty("Font", host_.AmbientFont());
  if (const auto* f = std::get_if<FontRef>(&font); f && *f) label_.font = *f;

  if (auto n = ReadNumber(bag, "FirstRun", 1)) {
    if (*n >= 0 && *n <= std::numeric_limits<uint8_t>::max())
      m_.FirstRun = static_cast<uint8_t>(*n);
  }

  // Colours are kept as 32-bit numbers; a system colour may come back negative.
  if (auto n = ReadNumber(bag, "FontColour", 0)) {
    if (*n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<uint32_t>::max()) {
      label_.SetColour(static_cast<uint32_t>(*n));
    }
  }

  if (auto n = ReadNumber(bag, "Visible", 1)) {
    if (*n == 0 || *n == 1) {
      opaque_ = *n == 1;
      host_.BackgroundChanged(opaque_);
    }
  }
  host_.CaptionChanged(label_);
  RefreshFace();
}

void Command::WriteProperties(PropertyBag& bag) {
  bag.WriteProperty("Enabled", int64_t{m_.Enabled != kFalse16 ? kTrue16 : kFalse16},
                    int64_t{kTrue16});
  bag.WriteProperty("Caption", label_.text, std::string(kCaptionWriteDefault));
  bag.WriteProperty("FirstRun", int64_t{m_.FirstRun}, int64_t{1});
  bag.WriteProperty("Font", label_.font, host_.AmbientFont());
  bag.WriteProperty("FontColour", int64_t{label_.colour}, int64_t{0});
  bag.WriteProperty("Visible", int64_t{opaque_ ? 1 : 0}, int64_t{1});
  RefreshFace();
}

}  // namespace purunimo
