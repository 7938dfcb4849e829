// SPDX-License-Identifier: MIT
// The real platform calls behind DialogPlatform.
#include "dialog/dialog_platform_win32.h"

#include <shellapi.h>

namespace purunimo {

BOOL DialogPlatform::AnimateRects(HWND window, int animation, const RECT& from, const RECT& to) {
  return DrawAnimatedRects(window, animation, &from, &to);
}

int DialogPlatform::ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption,
                                UINT type) {
  return MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

// The result is not looked at, so a document that can't be opened goes unreported to the caller.
void DialogPlatform::OpenDocument(HWND window, const std::wstring& file) {
  ShellExecuteW(window, L"open", file.c_str(), L"", L"", SW_SHOWNORMAL);
}

bool DialogPlatform::CursorPosition(POINT& where) { return GetCursorPos(&where) != FALSE; }

// PRIMARYLANGID drops the regional part, so the language alone decides.
Language UserInterfaceLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::kJapanese
                                                                    : Language::kEnglish;
}

DialogPlatform& SystemDialogPlatform() {
  // Built at the first call and kept until the program ends, so a dialog may hold the reference
  // for its whole life.
  static DialogPlatform system;  // no state: its calls are the system's
  return system;
}

}  // namespace purunimo
