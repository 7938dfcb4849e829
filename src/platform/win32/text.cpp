// SPDX-License-Identifier: MIT
// UTF-8 <-> UTF-16 conversion for window texts and debugger notes.
#include "platform/win32/text.h"

#include <windows.h>

namespace purunimo {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  // With no buffer the call only counts UTF-16 units. The explicit byte count lets the view lack a
  // terminator and keeps one out of the result; with flags 0, malformed bytes become U+FFFD
  // instead of failing.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  // Counted in bytes: a surrogate pair, two units, needs four.
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                         nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

void DebugNote(std::string_view utf8) {
  std::wstring line = Widen(utf8);
  // OutputDebugStringW adds no line break of its own.
  line += L"\n";
  OutputDebugStringW(line.c_str());
}

}  // namespace purunimo
