// SPDX-License-Identifier: MIT
// Zoom rectangles from backdrop.h handed to DrawAnimatedRects through the dialog's
// platform seam. Neither zoom checks its calls: without the effect the dialog just opens.
#include "dialog/zoom_win32.h"

#include <optional>

#include "dialog_model/backdrop.h"

namespace purunimo {

int16_t ZoomOriginX = 0;
int16_t ZoomOriginY = 0;

namespace {

ScreenRect WindowRect(HWND window) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

RECT ToRect(const ScreenRect& r) { return {r.left, r.top, r.right, r.bottom}; }

void Play(HWND window, const ZoomPath& path, DialogPlatform& platform) {
  platform.AnimateRects(window, IDANI_CAPTION, ToRect(path.from), ToRect(path.to));
}

}  // namespace

void SaveZoomOrigin(DialogPlatform& platform) {
  POINT where{0, 0};
  std::optional<CursorPosition> cursor;
  if (platform.CursorPosition(where)) cursor = CursorPosition{where.x, where.y};
  const ZoomOrigin origin = ZoomOriginFromCursor(cursor);
  ZoomOriginX = origin.x;
  ZoomOriginY = origin.y;
}

void ZoomOpen(HWND window, DialogPlatform& platform) {
  Play(window, ZoomOpenPath({ZoomOriginX, ZoomOriginY}, WindowRect(window)), platform);
}

void ZoomClose(HWND window, DialogPlatform& platform) {
  Play(window, ZoomClosePath({ZoomOriginX, ZoomOriginY}, WindowRect(window)), platform);
}

}  // namespace purunimo
