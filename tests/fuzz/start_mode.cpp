// SPDX-License-Identifier: MIT
// Fuzz target: the mode decision and the preview handle on any command line (UTF-16
// units, as Windows hands them over), against the decision table and a plain reference
// for the handle that works on the digit strings.
#include "start_mode/start_mode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The handle from the fourth character on, by rounding the decimal text itself: blanks,
// a sign, digits, a fraction; half way goes to the even number.
std::optional<uint32_t> ReferenceHandle(std::wstring_view args) {
  if (args.size() <= 3) return std::nullopt;
  std::wstring_view t = args.substr(3);
  while (!t.empty() && (t.front() == L' ' || t.front() == L'\t')) t.remove_prefix(1);
  bool negative = false;
  if (!t.empty() && (t.front() == L'+' || t.front() == L'-')) {
    negative = t.front() == L'-';
    t.remove_prefix(1);
  }
  std::string whole, fraction;
  while (!t.empty() && IsDigit(t.front())) whole += char(t.front()), t.remove_prefix(1);
  if (!t.empty() && t.front() == L'.') {
    t.remove_prefix(1);
    while (!t.empty() && IsDigit(t.front())) fraction += char(t.front()), t.remove_prefix(1);
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  whole.erase(0, whole.find_first_not_of('0'));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole.size() > 11) return std::nullopt;
  uint64_t n = whole.empty() ? 0 : std::stoull(whole);
  if (fraction > "5" || (fraction == "5" && n % 2 == 1)) ++n;
  if (negative) {
    if (n > (uint64_t{1} << 31)) return std::nullopt;
    return static_cast<uint32_t>(-static_cast<int64_t>(n));
  }
  if (n > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace purunimo;
  std::wstring commandLine;
  for (size_t i = 0; i + 1 < size; i += 2) commandLine += wchar_t(data[i] | data[i + 1] << 8);

  const std::wstring_view args = ArgumentString(commandLine);
  fuzz::Require(commandLine.ends_with(args), "the argument string ends the command line");
  fuzz::Require(args.empty() || (args.front() != L' ' && args.front() != L'\t'),
                "the argument string starts after the blanks");

  const StartDecision d = DecideStart(args);
  const wchar_t raw = args.size() < 2 ? L'\0' : args[1];
  const wchar_t mode = (raw >= L'a' && raw <= L'z') ? wchar_t(raw - 32) : raw;
  fuzz::Require(ModeCharacter(args) == mode, "the second character, upper-cased");
  fuzz::Require(d.readSettings == (mode != L'P'), "settings read except in the preview");
  fuzz::Require(d.announceSaver == (mode == L'S'), "only /s announces a running saver");
  switch (d.mode) {
    case StartMode::kPreview:
      fuzz::Require(mode == L'P', "preview for P");
      fuzz::Require(d.previewHandle == ReferenceHandle(args).value_or(0), "the preview handle");
      break;
    case StartMode::kConfigure:
      fuzz::Require(mode == L'C', "dialog for C");
      break;
    case StartMode::kSaver:
      fuzz::Require(mode == L'S' || args.empty(), "saver for S or nothing");
      break;
    case StartMode::kRefuse:
      fuzz::Require(mode != L'P' && mode != L'C' && mode != L'S' && !args.empty(),
                    "refused for anything else");
      break;
  }
  if (d.mode != StartMode::kPreview)
    fuzz::Require(d.previewHandle == 0, "a handle only to preview");
  return 0;
}
