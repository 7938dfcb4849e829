// SPDX-License-Identifier: MIT
// The window procedure of a small child-window object (a button, a picture box): the
// object is passed as the creation parameter, found through GWLP_USERDATA from
// WM_NCCREATE until WM_NCDESTROY, and no C++ exception leaves the procedure.
#pragma once

#include <windows.h>

#include "platform/win32/text.h"

namespace purunimo {

// Registers a plain window class with this procedure once per process.
bool RegisterObjectWindowClass(const wchar_t* className, WNDPROC proc);

// T befriends ObjectWindowProc<T> and has `HWND window_` and
// `LRESULT Dispatch(UINT, WPARAM, LPARAM)`.
template <class T>
struct ObjectWindowProc {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
      if (message == WM_NCCREATE) {
        auto* self =
            static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        return DefWindowProcW(window, message, wParam, lParam);
      }
      auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (!self) return DefWindowProcW(window, message, wParam, lParam);
      if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
      }
      return self->Dispatch(message, wParam, lParam);
    } catch (...) {
      DebugNote("purunimo: an exception reached a control's window procedure and was dropped");
      return DefWindowProcW(window, message, wParam, lParam);
    }
  }
};

}  // namespace purunimo
