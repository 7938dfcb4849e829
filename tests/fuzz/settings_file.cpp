// Fuzz target: the settings reader on any file. ReadIni's texts stay within their 255
// bytes and the record within its types: 16-bit fields by construction, finite sizes. The
// frame target takes every record this can give (and more) through the lattice.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"

namespace purunimo {
namespace {

namespace k = settings_keys;

const std::string_view kKeys[7] = {k::kColorTone, k::kGridSize,  k::kWireframe, k::kRenderSpeed,
                                   k::kLumpSize1, k::kLumpSize2, k::kLumpSize3};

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
  return 0;
}
