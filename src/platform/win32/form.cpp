// SPDX-License-Identifier: MIT
// Window procedure and class registration behind Form: per-window state lives from
// WM_NCCREATE to WM_NCDESTROY, and no C++ exception leaves the procedure.
#include "platform/win32/form.h"

#include <windowsx.h>

#include <memory>
#include <utility>

#include "common/tab_cycle.h"
#include "platform/win32/text.h"

namespace purunimo {

// What a window keeps in GWLP_USERDATA: the form that handles its messages.
struct FormWindowState {
  // Not owned, so the form must outlive its window; the Form destructor ensures this by destroying
  // a window that is still there.
  Form* form;
};

struct FormWindowProc {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
      if (message == WM_NCCREATE) return Create(window, lParam);
      auto* state = reinterpret_cast<FormWindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, or after the state is
      // freed, find a null pointer here and get the default handling.
      if (!state) return DefWindowProcW(window, message, wParam, lParam);
      if (message == WM_NCDESTROY) return Destroy(window, state, wParam, lParam);
      return state->form->Dispatch(message, wParam, lParam);
    } catch (...) {
      DebugNote("purunimo: an exception reached a window procedure and was dropped");
      return DefWindowProcW(window, message, wParam, lParam);
    }
  }

  static LRESULT Create(HWND window, LPARAM lParam) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto state = std::make_unique<FormWindowState>();
    state->form = static_cast<Form*>(create->lpCreateParams);
    // Set before CreateWindowExW returns, because the messages sent during creation already go
    // through Dispatch, which uses this handle.
    state->form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
    return DefWindowProcW(window, WM_NCCREATE, 0, lParam);
  }

  // Detaches the form before the default handling runs. With window_ null, OnGone and any code
  // resuming after DestroyWindow can tell that the window is gone; the key handling in Dispatch
  // depends on that.
  static LRESULT Destroy(HWND window, FormWindowState* state, WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<FormWindowState> owned(state);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    Form* form = owned->form;
    form->window_ = nullptr;
    const LRESULT result = DefWindowProcW(window, WM_NCDESTROY, wParam, lParam);
    form->OnGone();
    return result;
  }
};

namespace {

// A class name that is already registered counts as success and keeps its first style and icon, so
// designs sharing a className should agree on both.
bool RegisterFormClass(const FormDesign& design) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, design.className, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = design.classStyle;
  wc.lpfnWndProc = &FormWindowProc::Proc;
  wc.hInstance = instance;
  wc.hIcon = design.icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = design.className;
  return RegisterClassExW(&wc) != 0;
}

int ButtonOf(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return kLeftButton;
    case WM_RBUTTONDOWN:
      return kRightButton;
    case WM_MBUTTONDOWN:
      return kMiddleButton;
    default:
      // Reached for WM_XBUTTONDOWN, whose high word of wParam tells the two extra buttons apart.
      return GET_XBUTTON_WPARAM(wParam) == XBUTTON2 ? kXButton2 : kXButton1;
  }
}

}  // namespace

// GetKeyState is negative while a key is down. Shift and Alt held together give 1 | 4 = 5.
int CurrentShiftState() {
  int shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
  return shift;
}

// The derived part is already destroyed here, so the messages sent by DestroyWindow reach Form's
// own empty handlers; a derived OnUnload or OnGone runs only if the window goes earlier.
Form::~Form() {
  // A form that outlives its window is the normal case; one destroyed first must not leave
  // a window pointing at freed memory.
  if (window_) DestroyWindow(window_);
}

bool Form::Load(const FormDesign& design) {
  if (!RegisterFormClass(design)) return false;
  // Done before creation so that the brush exists for the first erase.
  SetBackColor(design.background);
  const std::wstring caption = Widen(design.caption);
  const RECT& r = design.bounds;
  CreateWindowExW(design.exStyle, design.className, caption.c_str(), design.style, r.left, r.top,
                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                  this);
  // The handle comes from WM_NCCREATE rather than the call's result, and WM_NCDESTROY clears it
  // again if creation fails later on.
  if (!window_) return false;
  OnLoad();
  return true;
}

void Form::Unload() {
  if (window_) DestroyWindow(window_);
}

void Form::SetBackColor(COLORREF colour) {
  background_ = colour;
  backgroundBrush_.Reset(CreateSolidBrush(colour));
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void Form::SetTabOrder(std::vector<HWND> order) { tabOrder_ = std::move(order); }

// Handles WM_KEYDOWN only, so Alt combinations, which arrive as WM_SYSKEYDOWN, pass through. With
// a tab order set, Tab counts as used even when no control can take the focus.
bool Form::TranslateFormKey(const MSG& msg) {
  if (!window_ || msg.message != WM_KEYDOWN) return false;
  if (msg.hwnd != window_ && !IsChild(window_, msg.hwnd)) return false;
  switch (msg.wParam) {
    case VK_TAB:
      if (tabOrder_.empty()) return false;
      MoveFocus(GetKeyState(VK_SHIFT) < 0);
      return true;
    case VK_ESCAPE:
      return OnCancelKey();
    default:
      return false;
  }
}

std::optional<size_t> Form::TabIndexOf(HWND window) const {
  for (size_t i = 0; window && i < tabOrder_.size(); ++i) {
    // IsChild makes a window nested inside a listed control, such as the edit field of a combo
    // box, count as that control.
    if (tabOrder_[i] == window || IsChild(tabOrder_[i], window)) return i;
  }
  return std::nullopt;
}

void Form::MoveFocus(bool backward) {
  std::vector<bool> canFocus;
  for (HWND control : tabOrder_) {
    // One flag for each entry, kept even for destroyed windows, so that the index from NextTabStop
    // fits tabOrder_ directly.
    canFocus.push_back(IsWindow(control) && IsWindowVisible(control) && IsWindowEnabled(control));
  }
  const std::optional<size_t> next = NextTabStop(canFocus, TabIndexOf(GetFocus()), backward);
  if (next) SetFocus(tabOrder_[*next]);
}

void Form::Activated(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    // Still on the control at this point; it loses the focus after this message.
    HWND focus = GetFocus();
    focusToRestore_ = TabIndexOf(focus) ? focus : nullptr;
  }
  // The default handling gives the window the keyboard focus; it must come first, as
  // Activate may not return for a long time.
  DefWindowProcW(window_, WM_ACTIVATE, wParam, lParam);
  if (LOWORD(wParam) == WA_INACTIVE) return;
  // Taken and cleared before OnActivate, so one deactivation restores the focus at most once; the
  // control is checked again since it may have been hidden, disabled or dropped from the order
  // meanwhile.
  HWND restore = std::exchange(focusToRestore_, nullptr);
  if (restore && TabIndexOf(restore) && IsWindowVisible(restore) && IsWindowEnabled(restore)) {
    SetFocus(restore);
  }
  OnActivate();
}

void Form::Erase(HDC dc) {
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, backgroundBrush_.Get());
}

void Form::Paint() {
  // BeginPaint sends any pending WM_ERASEBKGND, which fills the background before OnPaint draws;
  // EndPaint follows when the scope closes.
  PaintScope paint(window_);
  OnPaint(paint.Get(), paint.Area());
}

LRESULT Form::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The override comes first and can replace any case below, including WM_PAINT and WM_DESTROY.
  if (OnMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ACTIVATE:
      Activated(wParam, lParam);
      return 0;
    case WM_SIZE:
      OnResize();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKeyDown(UINT(wParam), CurrentShiftState());
      // A form that ended on the key (as the saver does) is gone by now.
      return window_ ? DefWindowProcW(window_, message, wParam, lParam) : 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      OnMouseDown(ButtonOf(message, wParam), CurrentShiftState(), GET_X_LPARAM(lParam),
                  GET_Y_LPARAM(lParam));
      return message == WM_XBUTTONDOWN ? TRUE : 0;
    case WM_ERASEBKGND:
      Erase(reinterpret_cast<HDC>(wParam));
      // Nonzero tells the system that the background is done; the window class has no brush of its
      // own.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_DESTROY:
      // The window and its children still exist here; window_ is cleared only at WM_NCDESTROY.
      OnUnload();
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace purunimo
