// SPDX-License-Identifier: MIT
// Window class, surface and painting of PictureBox.
#include "dialog/picture_box_win32.h"

#include "platform/win32/text.h"

namespace purunimo {
namespace {

// Keeps a box's background in an off-screen bitmap and lets its owner paint over it and see its
// messages first. Create makes the window, then the surface; Dispatch handles only what
// handlers_.message declines. PaintTo serves both WM_PAINT and WM_PRINTCLIENT, so the screen and a
// transparent child get the same picture.
constexpr wchar_t kClassName[] = L"Purunimo_PictureBox";

}  // namespace

PictureBox::~PictureBox() {
  if (window_) DestroyWindow(window_);
  if (surfaceDC_) {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // before surface_ frees its own.
    SelectObject(surfaceDC_, surfaceOld_);
    DeleteDC(surfaceDC_);
  }
}

bool PictureBox::Create(HWND parent, RECT pixels, bool sunkenBorder, COLORREF background,
                        Handlers handlers) {
  if (window_ || !RegisterObjectWindowClass(kClassName, &ObjectWindowProc<PictureBox>::Proc))
    return false;
  handlers_ = std::move(handlers);
  // The returned handle is not used: window_ is filled in during creation through the this pointer
  // passed last. Messages already arrive then, so handlers_ is set beforehand.
  CreateWindowExW(sunkenBorder ? WS_EX_CLIENTEDGE : 0, kClassName, L"",
                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, pixels.left, pixels.top,
                  pixels.right - pixels.left, pixels.bottom - pixels.top, parent, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (!window_) return false;

  RECT client{0, 0, 0, 0};
  GetClientRect(window_, &client);
  void* bits = nullptr;
  if (client.right > 0 && client.bottom > 0) {
    surface_.Reset(CreateTopDownDib(client.right, client.bottom, &bits));
  }
  if (!surface_) return true;  // a box without a surface still shows its controls
  bits_ = static_cast<uint32_t*>(bits);
  surfaceSize_ = {client.right, client.bottom};
  surfaceDC_ = CreateCompatibleDC(nullptr);
  surfaceOld_ = SelectObject(surfaceDC_, surface_.Get());
  Brush fill(CreateSolidBrush(background));
  FillRect(surfaceDC_, &client, fill.Get());
  return true;
}

SIZE PictureBox::OuterSize() const {
  RECT r{0, 0, 0, 0};
  if (window_) GetWindowRect(window_, &r);
  return {r.right - r.left, r.bottom - r.top};
}

uint32_t PictureBox::SurfacePixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= surfaceSize_.cx || y >= surfaceSize_.cy) return 0;
  // GDI may batch its drawing, so it is flushed before the bits are read directly.
  GdiFlush();
  // Rows run from the top without padding: in a box 200 wide, x 5 and y 2 is index 405. The mask
  // drops the top byte, which holds no colour.
  return bits_[size_t(y) * size_t(surfaceSize_.cx) + size_t(x)] & 0x00FFFFFFu;
}

void PictureBox::Refresh() {
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void PictureBox::PaintTo(HDC dc) const {
  if (surfaceDC_) BitBlt(dc, 0, 0, surfaceSize_.cx, surfaceSize_.cy, surfaceDC_, 0, 0, SRCCOPY);
  if (handlers_.paintOver) handlers_.paintOver(dc);
}

LRESULT PictureBox::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (handlers_.message && handlers_.message(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the surface covers the whole client area
    case WM_PAINT: {
      PaintScope paint(window_);
      PaintTo(paint.Get());
      return 0;
    }
    case WM_PRINTCLIENT:
      // A transparent button asks its host for what lies behind it.
      PaintTo(reinterpret_cast<HDC>(wParam));
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace purunimo
