// SPDX-License-Identifier: MIT
// The preview window: embedding in the preview box, its picture, and ending with the box.
#include "startup/preview_window_win32.h"

#include <cstdint>

#include "resource_ids.h"

namespace purunimo {
namespace {

// The preview box may go away without telling its child (its process ended): look for it
// twice a second as well.
constexpr UINT_PTR kTargetTimer = 1;
constexpr UINT kTargetCheckMs = 500;

}  // namespace

HWND PreviewTarget(uint32_t handle) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
}

PreviewWindow::~PreviewWindow() { Unload(); }

bool PreviewWindow::Open(HWND target, HINSTANCE pictures) {
  if (!target || !IsWindow(target)) return false;
  target_ = target;
  const SIZE size = TargetSize();

  FormDesign design;
  design.className = kPreviewClassName;
  design.caption = kPreviewCaption;
  design.style = WS_POPUP;
  design.exStyle = WS_EX_TOOLWINDOW;
  design.background = RGB(0, 0, 255);
  if (!Load(design)) return false;
  Img_Prev.LoadPicture(pictures, IDB_PREVIEW);  // a missing picture leaves just the blue background

  // A child must not keep WS_POPUP: the two together make a window the platform treats as
  // neither.
  const LONG style = GetWindowLongW(Handle(), GWL_STYLE);
  SetWindowLongW(Handle(), GWL_STYLE, (style & ~LONG(WS_POPUP)) | LONG(WS_CHILD));
  SetParent(Handle(), target);
  MoveWindow(Handle(), 0, 0, size.cx, size.cy, FALSE);
  Img_Prev.Move(0, 0, size.cx, size.cy);
  ShowWindow(Handle(), SW_SHOW);
  SetTimer(Handle(), kTargetTimer, kTargetCheckMs, nullptr);
  // The box may have gone while we were placing ourselves in it.
  CheckTarget();
  return Handle() != nullptr;
}

SIZE PreviewWindow::TargetSize() const {
  RECT outer{};
  if (!GetWindowRect(target_, &outer)) return SIZE{0, 0};
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

void PreviewWindow::CheckTarget() {
  if (!Handle()) return;
  if (!IsWindow(target_)) {
    Unload();
    return;
  }
  // Keep the box's size: it may not have been final when we read it first (a host still
  // placing its window), or the box may change it later.
  const SIZE size = TargetSize();
  RECT own{};
  GetClientRect(Handle(), &own);
  if (own.right == size.cx && own.bottom == size.cy) return;
  MoveWindow(Handle(), 0, 0, size.cx, size.cy, TRUE);
  Img_Prev.Move(0, 0, size.cx, size.cy);
}

void PreviewWindow::PaintFace(HDC dc, const RECT& client) const {
  Brush blue(CreateSolidBrush(BackColor()));
  FillRect(dc, &client, blue.Get());
  Img_Prev.Paint(dc);
}

// The background is already erased in the back colour; only the picture goes on top.
void PreviewWindow::OnPaint(HDC dc, const RECT&) { Img_Prev.Paint(dc); }

void PreviewWindow::OnUnload() { PostMessageW(Handle(), WM_CLOSE, 0, 0); }

void PreviewWindow::OnGone() { PostQuitMessage(0); }

bool PreviewWindow::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message == WM_TIMER && wParam == kTargetTimer) {
    CheckTarget();
    result = 0;
    return true;
  }
  return false;
}

}  // namespace purunimo
