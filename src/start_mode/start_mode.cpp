// SPDX-License-Identifier: MIT
// Command-line reading for start-up: argument string, mode character, preview handle; and
// the DPI awareness each mode asks for.
#include "start_mode/start_mode.h"

#include <cstdint>

namespace purunimo {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c; }

}  // namespace

std::wstring_view ArgumentString(std::wstring_view commandLine) {
  size_t pos = 0;
  if (!commandLine.empty() && commandLine[0] == L'"') {
    const size_t close = commandLine.find(L'"', 1);
    pos = close == std::wstring_view::npos ? commandLine.size() : close + 1;
  }
  while (pos < commandLine.size() && !IsBlank(commandLine[pos])) ++pos;
  while (pos < commandLine.size() && IsBlank(commandLine[pos])) ++pos;
  return commandLine.substr(pos);
}

wchar_t ModeCharacter(std::wstring_view arguments) {
  return arguments.size() < 2 ? L'\0' : UpperAscii(arguments[1]);
}

std::optional<uint32_t> ParsePreviewHandle(std::wstring_view arguments) {
  if (arguments.size() <= 3) return std::nullopt;
  std::wstring_view text = arguments.substr(3);
  size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == L'-' || text[pos] == L'+')) negative = text[pos++] == L'-';

  // Anything beyond 2^32 is out of range however it continues, so the magnitude is capped
  // there and overlong digit strings cannot overflow.
  constexpr uint64_t kCap = uint64_t{1} << 33;
  uint64_t magnitude = 0;
  bool anyDigit = false;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    anyDigit = true;
    if (magnitude < kCap) magnitude = magnitude * 10 + uint64_t(text[pos] - L'0');
  }
  if (pos < text.size() && text[pos] == L'.') {
    ++pos;
    // Only the first fraction digit and whether anything non-zero follows decide the rounding.
    int first = -1;
    bool restNonZero = false;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
      anyDigit = true;
      if (first < 0) {
        first = text[pos] - L'0';
      } else if (text[pos] != L'0') {
        restNonZero = true;
      }
    }
    const bool roundUp = first > 5 || (first == 5 && (restNonZero || (magnitude & 1) != 0));
    if (roundUp && magnitude < kCap) ++magnitude;
  }
  if (!anyDigit) return std::nullopt;
  if (negative) {
    if (magnitude > uint64_t{1} << 31) return std::nullopt;
    return uint32_t(-int64_t(magnitude));
  }
  if (magnitude > UINT32_MAX) return std::nullopt;
  return uint32_t(magnitude);
}

StartDecision DecideStart(std::wstring_view arguments) {
  StartDecision decision;
  const wchar_t mode = ModeCharacter(arguments);
  if (mode == L'P') {
    decision.mode = StartMode::kPreview;
    decision.previewHandle = ParsePreviewHandle(arguments).value_or(0);
    return decision;
  }
  decision.readSettings = true;
  if (mode == L'C') {
    decision.mode = StartMode::kConfigure;
  } else if (arguments.empty()) {
    decision.mode = StartMode::kSaver;
  } else if (mode == L'S') {
    decision.mode = StartMode::kSaver;
    decision.announceSaver = true;
  }
  return decision;
}

DpiAwareness WantedDpiAwareness(StartMode mode) {
  switch (mode) {
    case StartMode::kSaver:
    case StartMode::kPreview:
      return DpiAwareness::kPerMonitor;
    case StartMode::kConfigure:
      // Its controls, pictures and backdrop are laid out in pixels; drawn 1:1 on a 200 %
      // display they would come out at half the size.
      return DpiAwareness::kSystemScaled;
    default:
      return DpiAwareness::kUnchanged;
  }
}

}  // namespace purunimo
