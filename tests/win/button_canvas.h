// SPDX-License-Identifier: MIT
// Memory bitmaps for the button's Windows tests: a 32-bit top-down DIB section with its
// own device context, and 64x25 state pictures made in memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "platform/win32/gdi.h"

namespace purunimo::testing {

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(0, 0, 0)) : width_(width), height_(height) {
    void* bits = nullptr;
    bitmap_.Reset(CreateTopDownDib(width, height, &bits));
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_.Get());
    Brush brush(CreateSolidBrush(fill));
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, brush.Get());
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  // 0x00RRGGBB
  uint32_t At(int x, int y) const {
    GdiFlush();
    return bits_[size_t(y) * size_t(width_) + size_t(x)] & 0x00FFFFFFu;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  Bitmap bitmap_;
  uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

inline uint32_t Rgb(int r, int g, int b) {
  return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
inline int Red(uint32_t c) { return int(c >> 16 & 0xFF); }
inline int Green(uint32_t c) { return int(c >> 8 & 0xFF); }
inline int Blue(uint32_t c) { return int(c & 0xFF); }

// A 24-bit 64x25 picture whose pixel (x, y) has the colour colourAt(x, y) (0x00RRGGBB).
inline Bitmap MakePicture(const std::function<uint32_t(int, int)>& colourAt) {
  void* bits = nullptr;
  Bitmap picture(CreateTopDownDib(64, 25, &bits, 24));
  auto* bytes = static_cast<uint8_t*>(bits);
  const int stride = (64 * 3 + 3) & ~3;
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint32_t c = colourAt(x, y);
      uint8_t* p = bytes + y * stride + x * 3;
      p[0] = uint8_t(Blue(c));
      p[1] = uint8_t(Green(c));
      p[2] = uint8_t(Red(c));
    }
  }
  return picture;
}

// A 32-bit picture of any size whose pixel (x, y) has the colour colourAt(x, y).
inline Bitmap MakeDib(int width, int height, const std::function<uint32_t(int, int)>& colourAt) {
  void* bits = nullptr;
  Bitmap picture(CreateTopDownDib(width, height, &bits));
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = colourAt(x, y);
  }
  return picture;
}

// Every pixel tells where it came from: red 4 * x, green 10 * y.
inline Bitmap CoordinatePicture() {
  return MakePicture([](int x, int y) { return Rgb(4 * x, 10 * y, 0x80); });
}

}  // namespace purunimo::testing
