// SPDX-License-Identifier: MIT
// Bitmap loading and painting for ImageControl.
#include "platform/win32/image.h"

#include <algorithm>

namespace purunimo {

void ImageControl::LoadPicture(HINSTANCE module, int resourceId) {
  picture_.Reset(static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(resourceId),
                                                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  // Cleared before the query, so a failed load leaves no size from an earlier picture.
  pictureSize_ = {0, 0};
  BITMAP info{};
  if (picture_ && GetObjectW(picture_.Get(), sizeof info, &info)) {
    pictureSize_ = {info.bmWidth, info.bmHeight};
  }
}

void ImageControl::Move(int x, int y, int width, int height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
}

void ImageControl::Paint(HDC dc) const {
  if (!picture_) return;
  // The smaller extent on each axis, with no stretching: a 100 x 40 control and a 64 x 64 picture
  // copy 64 x 40 pixels.
  const int width = std::min<int>(width_, pictureSize_.cx);
  const int height = std::min<int>(height_, pictureSize_.cy);
  if (width <= 0 || height <= 0) return;
  MemoryDC source(dc);
  // Declared after source, so it is destroyed before it.
  SelectScope select(source.Get(), picture_.Get());
  BitBlt(dc, x_, y_, width, height, source.Get(), 0, 0, SRCCOPY);
}

}  // namespace purunimo
