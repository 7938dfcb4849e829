// SPDX-License-Identifier: MIT
// A form: one top-level window with the events the program is written against
// (Load, Activate, Resize, KeyDown, MouseDown, Unload), over a plain Win32 window class.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/gdi.h"

namespace purunimo {

// Shift state as the events report it: bit 0 Shift, bit 1 Ctrl, bit 2 Alt.
enum : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
// Mouse buttons as MouseDown reports them.
enum : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4, kXButton1 = 8, kXButton2 = 16 };

struct FormDesign {
  const wchar_t* className = L"";
  std::string caption;  // UTF-8
  DWORD style = WS_POPUP;
  DWORD exStyle = 0;
  UINT classStyle = 0;
  COLORREF background = RGB(128, 128, 128);
  HICON icon = nullptr;
  // Where the window is created, in screen pixels; empty: at (0, 0) with no size, for
  // windows that place themselves while they load.
  RECT bounds{};
};

class Form {
 public:
  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  // Creates the window hidden and raises Load. False when the window could not be created.
  bool Load(const FormDesign& design);
  // Destroys the window (raising Unload); nothing happens when it is already gone.
  void Unload();

  HWND Handle() const { return window_; }
  COLORREF BackColor() const { return background_; }
  void SetBackColor(COLORREF colour);

  // The controls that Tab and Shift+Tab move the focus through, in their order. A form
  // with a tab order also gives the focus back to the control that had it when the form
  // is activated again.
  void SetTabOrder(std::vector<HWND> order);
  // The keys a form handles for all its controls, before the control with the focus sees
  // them: Tab and Shift+Tab through the tab order, and Escape for OnCancelKey. A form's
  // own message loop calls it for every message; true when the message was used here.
  bool TranslateFormKey(const MSG& msg);

 protected:
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnResize() {}
  // A key pressed while the form itself has the focus; the platform's own handling of
  // the key (Alt+F4, F10 and the like) follows unless the window is gone by then.
  virtual void OnKeyDown(UINT /*keyCode*/, int /*shift*/) {}
  // Escape pressed anywhere in the form; true when the form used it.
  virtual bool OnCancelKey() { return false; }
  virtual void OnMouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
  virtual void OnUnload() {}
  // The window is gone: the last message it gets.
  virtual void OnGone() {}
  // Paints over the background, which is already filled in the back colour.
  virtual void OnPaint(HDC /*dc*/, const RECT& /*area*/) {}
  // Any other message; return true with `result` set to handle it here.
  virtual bool OnMessage(UINT /*message*/, WPARAM, LPARAM, LRESULT& /*result*/) { return false; }

 private:
  friend struct FormWindowProc;
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void Erase(HDC dc);
  void Paint();
  void Activated(WPARAM wParam, LPARAM lParam);
  void MoveFocus(bool backward);
  std::optional<size_t> TabIndexOf(HWND window) const;

  HWND window_ = nullptr;
  std::vector<HWND> tabOrder_;
  HWND focusToRestore_ = nullptr;
  COLORREF background_ = RGB(128, 128, 128);
  Brush backgroundBrush_;
};

// Current shift state from the keyboard, in the bits above.
int CurrentShiftState();

}  // namespace purunimo
