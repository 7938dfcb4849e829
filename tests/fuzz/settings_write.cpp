// SPDX-License-Identifier: MIT
// Fuzz target: WriteIni then ReadIni on any file with any section, key and value. A write
// that reports success reads back its value (as the reader gives values: without blanks
// around them or one pair of enclosing quotes) and keeps the file's encoding, the same
// write once more changes no byte,
// and the program's own keys keep their values unless they were the ones written. A write
// that reports failure leaves the file, and the folder, as they were.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "settings/ini_text.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/shift_jis.h"
#include "settings/text_encoding.h"

namespace purunimo {
namespace {

namespace fs = std::filesystem;
namespace k = settings_keys;

const std::string_view kKeys[7] = {k::kColorTone, k::kGridSize,  k::kWireframe, k::kRenderSpeed,
                                   k::kLumpSize1, k::kLumpSize2, k::kLumpSize3};

std::optional<std::string> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

int Entries(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++n;
  return n;
}

}  // namespace
}  // namespace purunimo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace purunimo;
  FuzzedDataProvider input(data, size);
  // Mostly the program's own section and keys, so that existing lines get replaced.
  const std::string section =
      input.ConsumeBool() ? std::string(k::kSection) : input.ConsumeRandomLengthString(140);
  const std::string key = input.ConsumeBool()
                              ? std::string(kKeys[input.ConsumeIntegralInRange(0, 6)])
                              : input.ConsumeRandomLengthString(140);
  const std::string value = input.ConsumeRandomLengthString(300);
  const std::string other = input.ConsumeRandomLengthString(20);
  const bool hasFile = input.ConsumeBool();
  const std::string before = input.ConsumeRemainingBytesAsString();

  const fs::path& dir = fuzz::ScratchDir();
  const fs::path file = SettingsFile(dir);
  std::error_code ec;
  fs::remove(file, ec);
  if (hasFile) std::ofstream(file, std::ios::binary) << before;
  const int entries = Entries(dir);

  std::string oldValues[7];
  for (int i = 0; i < 7; ++i) oldValues[i] = ReadIni(k::kSection, kKeys[i], file);

  if (!WriteIni(section, key, value, file)) {
    fuzz::Require(Bytes(file) == (hasFile ? std::optional(before) : std::nullopt),
                  "a refused write leaves the file as it was");
    fuzz::Require(Entries(dir) == entries, "a refused write leaves no file behind");
    return 0;
  }
  fuzz::Require(ReadIni(section, key, file) == IniValueAsRead(UpToNul(value)),
                "a write that succeeded reads back its value");
  // The file's own encoding (Shift-JIS, UTF-8 with or without its mark, UTF-16) stays.
  const std::string_view keyView(key);
  if (hasFile) {
    fuzz::Require(DetectIniEncoding(*Bytes(file), section, std::span(&keyView, 1)) ==
                      DetectIniEncoding(before, section, std::span(&keyView, 1)),
                  "a write keeps the file's encoding");
  }
  for (int i = 0; i < 7; ++i) {
    const bool written = EqualIgnoringCase(CutToChars(UpToNul(section), 128), k::kSection) &&
                         EqualIgnoringCase(CutToChars(UpToNul(key), 128), kKeys[i]);
    if (!written) {
      fuzz::Require(ReadIni(k::kSection, kKeys[i], file) == oldValues[i],
                    "a write keeps the other keys' values");
    }
  }
  const std::optional<std::string> once = Bytes(file);
  fuzz::Require(WriteIni(section, key, value, file), "the same write succeeds again");
  fuzz::Require(Bytes(file) == once, "the same write again changes nothing");

  // Another value for the same key replaces the first.
  if (WriteIni(section, key, other, file)) {
    fuzz::Require(ReadIni(section, key, file) == IniValueAsRead(UpToNul(other)),
                  "a second value replaces the first");
  }
  return 0;
}
