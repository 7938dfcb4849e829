// SPDX-License-Identifier: MIT
// Purunimo_R: the preview picture placed inside the display settings' preview box. The
// process lives exactly as long as that box.
#pragma once

#include <windows.h>

#include "platform/win32/form.h"
#include "platform/win32/image.h"

namespace purunimo {

inline constexpr wchar_t kPreviewClassName[] = L"Purunimo_R";
inline constexpr char kPreviewCaption[] = "Preview Window";

class PreviewWindow : public Form {
 public:
  ~PreviewWindow() override;

  // Creates the window, makes it a child of target at (0, 0) with target's size and shows
  // it. False, with no window left, when target is no window. The picture comes from the
  // resources of `pictures` (the program's own by default).
  bool Open(HWND target, HINSTANCE pictures = GetModuleHandleW(nullptr));

  HWND Target() const { return target_; }

  // The window's face: blue, with the picture at its own size in the top-left corner.
  void PaintFace(HDC dc, const RECT& client) const;

 protected:
  void OnPaint(HDC dc, const RECT& area) override;
  void OnUnload() override;
  void OnGone() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // Ends the preview when the box is gone; otherwise keeps the box's size.
  void CheckTarget();
  SIZE TargetSize() const;

  HWND target_ = nullptr;
  ImageControl Img_Prev;
};

// The preview handle as the platform passes it: the low 32 bits, sign-extended as
// 32-bit handle values are between processes of both bitnesses.
HWND PreviewTarget(uint32_t handle);

}  // namespace purunimo
