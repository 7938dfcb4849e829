// SPDX-License-Identifier: MIT
// A windowless image control: a bitmap resource at a place in its form, painted by the form.
#pragma once

#include <windows.h>

#include "platform/win32/gdi.h"

namespace purunimo {

class ImageControl {
 public:
  // Loads the bitmap resource of `module`; a missing one leaves the control empty (it paints
  // nothing).
  void LoadPicture(HINSTANCE module, int resourceId);
  void Move(int x, int y, int width, int height);
  // Copies the picture at its own size to the control's top-left corner, clipped to the
  // control's size.
  void Paint(HDC dc) const;

  RECT Bounds() const { return {x_, y_, x_ + width_, y_ + height_}; }

 private:
  Bitmap picture_;
  SIZE pictureSize_{0, 0};
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

}  // namespace purunimo
