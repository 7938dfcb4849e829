// SPDX-License-Identifier: MIT
// Reading the screen's density and resampling pictures with GDI's halftone stretching.
#include "platform/win32/screen_dpi.h"

namespace purunimo {

int ScreenDpi() {
  WindowDC screen(nullptr);
  const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : 96;
}

Bitmap ScaledPicture(HBITMAP picture, int width, int height) {
  BITMAP info{};
  if (!picture || width <= 0 || height <= 0 || !GetObjectW(picture, sizeof info, &info)) {
    return Bitmap();
  }
  void* bits = nullptr;
  Bitmap scaled(CreateTopDownDib(width, height, &bits));
  if (!scaled) return scaled;
  MemoryDC source(nullptr), target(nullptr);
  SelectScope from(source.Get(), picture), to(target.Get(), scaled.Get());
  SetStretchBltMode(target.Get(), HALFTONE);
  SetBrushOrgEx(target.Get(), 0, 0, nullptr);  // as HALFTONE requires after the mode is set
  StretchBlt(target.Get(), 0, 0, width, height, source.Get(), 0, 0, info.bmWidth, info.bmHeight,
             SRCCOPY);
  return scaled;
}

}  // namespace purunimo
