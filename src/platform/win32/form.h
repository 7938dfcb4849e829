// A form: one top-level window with the events the program is written against
// (Load, Activate, Resize, KeyDown, MouseDown, Unload), over a plain Win32 window class.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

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

 protected:
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnResize() {}
  virtual void OnKeyDown(UINT /*keyCode*/, int /*shift*/) {}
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

  HWND window_ = nullptr;
  COLORREF background_ = RGB(128, 128, 128);
  Brush backgroundBrush_;
};

// Current shift state from the keyboard, in the bits above.
int CurrentShiftState();

}  // namespace purunimo
