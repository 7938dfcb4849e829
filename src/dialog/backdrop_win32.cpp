// SPDX-License-Identifier: MIT
// Gradient rows and tile positions from backdrop.h, drawn with GDI.
#include "dialog/backdrop_win32.h"

#include "dialog_model/backdrop.h"

namespace purunimo {

void PaintGradient(PictureBox& box) {
  HDC dc = box.Surface();
  if (!dc) return;
  const SIZE size = box.SurfaceSize();
  // The stock DC pen takes its colour from SetDCPenColor, so no pen has to be created and deleted
  // for each row.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
  for (const GradientRow& row : GradientRows(static_cast<float>(size.cy))) {
    SetDCPenColor(dc, RGB(row.colour.r, row.colour.g, row.colour.b));
    MoveToEx(dc, 0, row.y, nullptr);
    // LineTo leaves out its end point, so ending at cx still paints the last column, cx - 1.
    LineTo(dc, size.cx, row.y);
  }
  SelectObject(dc, oldPen);
  box.Refresh();
}

void TileBackdrop(PictureBox& box, HBITMAP strip) {
  HDC dc = box.Surface();
  BITMAP info{};
  if (!dc || !strip || !GetObjectW(strip, sizeof info, &info)) return;
  const SIZE outer = box.OuterSize();
  MemoryDC source(dc);
  SelectScope select(source.Get(), strip);
  // The step between tiles comes from the bitmap itself, so a strip rescaled for another density
  // is laid out by its new size.
  for (const TilePosition& tile : TilePositions(outer.cx, outer.cy, info.bmWidth, info.bmHeight)) {
    BitBlt(dc, tile.x, tile.y, info.bmWidth, info.bmHeight, source.Get(), 0, 0, SRCCOPY);
  }
  box.Refresh();
}

}  // namespace purunimo
