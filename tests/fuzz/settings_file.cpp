// SPDX-License-Identifier: MIT
// Fuzz target: the settings reader on any file. ReadIni's texts stay within their 255
// bytes and the record within its types: 16-bit fields by construction, finite sizes; and
// LoadSettings, which reads the file once, gives the record that asking ReadIni for each
// key in turn gives. The frame target takes every record this can give (and more) through
// the lattice.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include "fuzz_support.h"
#include "settings/setting_facts.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/settings_number.h"

namespace purunimo {
namespace {

namespace k = settings_keys;

const std::string_view kKeys[7] = {k::kColorTone, k::kGridSize,  k::kWireframe, k::kRenderSpeed,
                                   k::kLumpSize1, k::kLumpSize2, k::kLumpSize3};

// One key as the store's description has it: empty gives the default, a text that does
// not convert leaves the field (zero at start).
template <typename T>
void Expect(std::string_view key, const std::filesystem::path& file, T fallback, T& field,
            std::optional<T> (*parse)(std::string_view)) {
  const std::string text = ReadIni(k::kSection, key, file);
  if (text.empty()) {
    field = fallback;
  } else if (const std::optional<T> value = parse(text)) {
    field = *value;
  }
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace
}  // namespace purunimo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace purunimo;
  const std::filesystem::path file = SettingsFile(fuzz::ScratchDir());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (std::string_view key : kKeys) {
    const std::string text = ReadIni(k::kSection, key, file);
    fuzz::Require(text.size() <= 255, "ReadIni gives at most 255 bytes");
    fuzz::Require(text.find('\0') == std::string::npos, "ReadIni gives no NUL");
  }
  Settings settings;
  LoadSettings(settings, file);
  for (float size : settings.LumpSize) fuzz::Require(std::isfinite(size), "sizes are finite");

  Settings byKey;
  constexpr const Settings& d = kDefaultSettings;
  Expect<int16_t>(k::kColorTone, file, d.ColorTone, byKey.ColorTone, ParseSettingInt16);
  Expect<int16_t>(k::kGridSize, file, d.GridSize, byKey.GridSize, ParseSettingInt16);
  Expect<int16_t>(k::kWireframe, file, d.Wireframe, byKey.Wireframe, ParseSettingInt16);
  Expect<int16_t>(k::kRenderSpeed, file, d.RenderSpeed, byKey.RenderSpeed, ParseSettingInt16);
  for (int i = 0; i < 3; ++i) {
    Expect<float>(k::kLumpSize[i], file, d.LumpSize[i], byKey.LumpSize[i], ParseSettingFloat);
  }
  fuzz::Require(settings.ColorTone == byKey.ColorTone && settings.GridSize == byKey.GridSize &&
                    settings.Wireframe == byKey.Wireframe &&
                    settings.RenderSpeed == byKey.RenderSpeed,
                "one read gives the integers that a read per key gives");
  for (int i = 0; i < 3; ++i) {
    fuzz::Require(SameBits(settings.LumpSize[i], byKey.LumpSize[i]),
                  "one read gives the sizes that a read per key gives");
  }
  return 0;
}
