// SPDX-License-Identifier: MIT
// The few platform calls of the settings dialog that a test must see rather than
// suffer: the caption zoom, the warning box, the shell's open and the pointer position.
#pragma once

#include <windows.h>

#include <string>

#include "settings/setting_words.h"

namespace purunimo {

class DialogPlatform {
 public:
  virtual ~DialogPlatform() = default;
  virtual BOOL AnimateRects(HWND window, int animation, const RECT& from, const RECT& to);
  virtual int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption,
                          UINT type);
  virtual void OpenDocument(HWND window, const std::wstring& file);
  virtual bool CursorPosition(POINT& where);
};

// Japanese where the user interface's language is Japanese, English for every other.
Language UserInterfaceLanguage();

// The system's own calls: what a dialog uses unless a test gives it a platform of its own.
DialogPlatform& SystemDialogPlatform();

}  // namespace purunimo
