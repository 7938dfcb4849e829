// SPDX-License-Identifier: MIT
// Window procedure and painting of the button's child window.
#include "controls/command_window_win32.h"

#include <windowsx.h>

#include "controls/face_painter_win32.h"
#include "platform/win32/screen_dpi.h"
#include "platform/win32/text.h"

namespace purunimo {

namespace {

constexpr wchar_t kClassName[] = L"Purunimo_Command";
// SetTimer with an id already running on the window replaces that timer, so starting the hover
// poll again never stacks a second one. The id comes back in WM_TIMER's wParam, which Dispatch
// checks.
constexpr UINT_PTR kHoverTimer = 1;

}  // namespace

// command_ is declared ahead of window_, image_ and the caption members, so it is built before
// them. A host call made from Command's constructor would read members that have no value yet.
CommandWindow::CommandWindow(ButtonPictures pictures)
    : pictures_(std::move(pictures)), command_(*this) {}

// The window goes while the members still exist, because the messages sent during its destruction
// are dispatched to this object.
CommandWindow::~CommandWindow() { Destroy(); }

// Returns false when this object already has a window, when the class can't be registered or when
// the window can't be made. The window procedure fills window_ from the this pointer passed as
// creation data, so the result of CreateWindowExW is not needed.
bool CommandWindow::Create(HWND parent, int id, const PropertyBag& bag, RECT pixels) {
  if (window_ || !RegisterObjectWindowClass(kClassName, &ObjectWindowProc<CommandWindow>::Proc))
    return false;
  id_ = id;
  CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_TABSTOP, pixels.left, pixels.top, 0, 0, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                  this);
  if (!window_) return false;
  // The window is made with no size so that the properties are in place before the real size
  // arrives. SetWindowPos then sends WM_SIZE, and OnSize draws the first real face with them. The
  // rectangle holds edges: {10, 20, 110, 50} makes a button 100 wide and 30 high.
  command_.ReadProperties(bag);
  SetWindowPos(window_, nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
               pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, SW_SHOWNA);
  return true;
}

void CommandWindow::Destroy() {
  if (window_) DestroyWindow(window_);  // the hover timer dies with the window
}

LRESULT CommandWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the retained image covers everything
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SETFOCUS:
      command_.GotFocus();
      return 0;
    case WM_KILLFOCUS:
      command_.LostFocus();
      return 0;
    case WM_MOUSEMOVE:
      command_.MouseMove();
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(kMouseLeft);
      return 0;
    case WM_RBUTTONDOWN:
      OnButtonDown(kMouseRight);
      return 0;
    case WM_MBUTTONDOWN:
      OnButtonDown(kMouseMiddle);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(kMouseLeft);
      return 0;
    case WM_RBUTTONUP:
      OnButtonUp(kMouseRight);
      return 0;
    case WM_MBUTTONUP:
      OnButtonUp(kMouseMiddle);
      return 0;
    case WM_TIMER:
      // A timer with another id falls through to DefWindowProcW.
      if (wParam != kHoverTimer) break;
      OnHoverTimer();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void CommandWindow::OnSize(int width, int height) {
  // A new retained image of the new size; the face drawn by Resize fills it.
  void* bits = nullptr;
  image_.Reset(width > 0 && height > 0 ? CreateTopDownDib(width, height, &bits) : nullptr);
  // The pixels belong to the bitmap in image_, so the pointer is replaced together with it. With a
  // zero width or height all three image members are emptied. They must be settled before Resize,
  // whose face is drawn into them.
  imageBits_ = image_ ? static_cast<uint32_t*>(bits) : nullptr;
  imageSize_ = image_ ? SIZE{width, height} : SIZE{0, 0};
  command_.Resize();
}

void CommandWindow::OnPaint() {
  PaintScope paint(window_);
  PaintTo(paint.Get());
}

void CommandWindow::PaintTo(HDC dc) const {
  if (opaque_ && image_) {
    MemoryDC source(dc);
    SelectScope select(source.Get(), image_.Get());
    BitBlt(dc, 0, 0, imageSize_.cx, imageSize_.cy, source.Get(), 0, 0, SRCCOPY);
  } else if (HWND parent = window_ ? GetParent(window_) : nullptr) {
    // Transparent: the host's own background shows around the caption.
    POINT origin{0, 0};
    // Finds where this window's corner lies in the parent. For a button at (30, 12) the viewport
    // origin becomes (-30, -12), so what the parent draws at its own (30, 12) lands on the
    // button's (0, 0).
    MapWindowPoints(window_, parent, &origin, 1);
    POINT previous;
    SetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // The old origin must be back before the caption is drawn, since captionPlace_ is in this
    // window's coordinates.
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
  }
  PaintCaption(dc, caption_, captionFont_.Get(), captionPlace_);
}

uint32_t CommandWindow::ImagePixel(int x, int y) const {
  if (!imageBits_ || x < 0 || y < 0 || x >= imageSize_.cx || y >= imageSize_.cy) return 0;
  // GDI may hold drawing calls back in a batch. They must be finished before the bitmap's memory
  // is read directly.
  GdiFlush();
  // Rows follow each other from the top without gaps: in an image 100 pixels wide, (3, 2) is
  // element 203. The mask drops the unused high byte.
  return imageBits_[size_t(y) * size_t(imageSize_.cx) + size_t(x)] & 0x00FFFFFFu;
}

void CommandWindow::OnButtonDown(int16_t button) {
  if (button == kMouseLeft) {
    // The press gives the focus first (GotFocus runs before MouseDown), and the button
    // keeps the mouse while it is held, so a release off the button still reaches it.
    if (GetFocus() != window_) SetFocus(window_);
    SetCapture(window_);
  }
  command_.MouseDown(button);
}

void CommandWindow::OnButtonUp(int16_t button) {
  // The capture is given up before Command hears of the release, and only if this window still
  // holds it. The right and middle buttons never take it.
  if (button == kMouseLeft && GetCapture() == window_) ReleaseCapture();
  command_.MouseUp(button);
}

void CommandWindow::OnHoverTimer() {
  POINT cursor{};
  GetCursorPos(&cursor);
  // The caption is drawn in this window, so a cursor over it counts as over the button.
  command_.Timer(WindowFromPoint(cursor) == window_);
}

// Without a window the size is zero, but the twips per pixel are still given. At 15 twips per
// pixel a client area 100 pixels wide is reported as 1500 twips.
ControlSize CommandWindow::Size() const {
  RECT client{0, 0, 0, 0};
  if (window_) GetClientRect(window_, &client);
  const double w = client.right, h = client.bottom;
  const double twipsPerPixel = TwipsPerPixelAtDpi(ScreenDpi());
  return {w * twipsPerPixel, h * twipsPerPixel, w, h, twipsPerPixel};
}

FontRef CommandWindow::AmbientFont() const {
  HWND parent = window_ ? GetParent(window_) : nullptr;
  // A parent that answers WM_GETFONT with null, or no parent at all, leads to the default caption
  // font.
  HFONT font = parent ? reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
  return std::make_shared<CaptionFont>(font ? CaptionFontFrom(font) : DefaultCaptionFont());
}

void CommandWindow::DrawFace(ButtonPicture picture, const FacePlan& plan) {
  if (image_) {
    // A bitmap can be selected into only one device context at a time. Both objects therefore end
    // with this block, before PaintTo selects image_ into a context of its own.
    MemoryDC target(nullptr);
    SelectScope select(target.Get(), image_.Get());
    PaintFace(target.Get(), imageSize_, GetSysColor(COLOR_BTNFACE), pictures_.Get(picture), plan);
  }
  // Kept even when there is no image, because PaintTo places the caption by it in the transparent
  // case too.
  captionPlace_ = plan.captionPixels;
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void CommandWindow::CaptionChanged(const CaptionLabel& label) {
  caption_ = label;
  const CaptionFont wanted = label.font ? *label.font : DefaultCaptionFont();
  // Colour, text and enabled state can change without a new font. One is made only when its
  // description differs from captionFontShown_, or when there is no font yet, so a failed creation
  // is tried again at the next change.
  if (!captionFont_ || !(wanted == captionFontShown_)) {
    captionFont_ = CreateCaptionFont(wanted);
    captionFontShown_ = wanted;
  }
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void CommandWindow::BackgroundChanged(bool opaque) {
  opaque_ = opaque;
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void CommandWindow::StartTimer(uint32_t intervalMs) {
  if (window_) SetTimer(window_, kHoverTimer, intervalMs, nullptr);
}

void CommandWindow::PropertyChanged(std::string_view key) {
  if (onPropertyChanged) onPropertyChanged(key);
}

void CommandWindow::Click() {
  if (!window_) return;
  if (HWND parent = GetParent(window_)) {
    // Packed as a standard button does it: the id in the low word, the notification in the high
    // word and the window in lParam.
    PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window_));
  }
}

}  // namespace purunimo
