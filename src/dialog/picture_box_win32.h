// SPDX-License-Identifier: MIT
// A picture box: a child window with a persistent drawing surface (a DIB section the
// size of its client area) that WM_PAINT copies to the screen. Its windowless labels and
// images are painted over the surface by the owner, which also sees its messages first.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "platform/win32/gdi.h"
#include "platform/win32/object_window.h"

namespace purunimo {

class PictureBox {
 public:
  struct Handlers {
    // Paints the windowless controls over the copied surface.
    std::function<void(HDC)> paintOver;
    // Sees every message first; true with result set to handle it there.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> message;
  };

  PictureBox() = default;
  PictureBox(const PictureBox&) = delete;
  PictureBox& operator=(const PictureBox&) = delete;
  ~PictureBox();

  // Creates the window at pixels (outer size) in parent, its surface filled with background.
  bool Create(HWND parent, RECT pixels, bool sunkenBorder, COLORREF background, Handlers handlers);

  HWND Handle() const { return window_; }
  // The surface's device context: what is drawn here stays until drawn over.
  HDC Surface() const { return surfaceDC_; }
  SIZE SurfaceSize() const { return surfaceSize_; }
  SIZE OuterSize() const;
  // The surface's pixel as 0x00RRGGBB; 0 outside it.
  uint32_t SurfacePixel(int x, int y) const;
  // Shows what was drawn on the surface.
  void Refresh();
  // What WM_PAINT shows, into any device context.
  void PaintTo(HDC dc) const;

 private:
  template <class>
  friend struct ObjectWindowProc;
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  Handlers handlers_;
  Bitmap surface_;
  uint32_t* bits_ = nullptr;
  SIZE surfaceSize_{0, 0};
  HDC surfaceDC_ = nullptr;
  HGDIOBJ surfaceOld_ = nullptr;
};

}  // namespace purunimo
