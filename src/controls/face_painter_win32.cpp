// SPDX-License-Identifier: MIT
// GDI side of the button face: clear, gradient, nine-slice StretchBlt, caption text.
#include "controls/face_painter_win32.h"

#include <cmath>
#include <string>

#include "platform/win32/screen_dpi.h"
#include "platform/win32/text.h"

namespace purunimo {

COLORREF ToColorRef(uint32_t colourNumber) {
  if (colourNumber & 0x80000000u) return GetSysColor(int(colourNumber & 0xFFu));
  return COLORREF(colourNumber & 0x00FFFFFFu);
}

void PaintGradient(HDC target, const FacePlan& plan) {
  if (!plan.gradientDrawn) return;
  TRIVERTEX vertices[2];
  for (int i = 0; i < 2; ++i) {
    const GradientVertex& v = plan.vertices[i];
    vertices[i] = {LONG(v.x),        LONG(v.y),       COLOR16(v.red),
                   COLOR16(v.green), COLOR16(v.blue), COLOR16(v.alpha)};
  }
  GRADIENT_RECT rect{ULONG(plan.upperLeft), ULONG(plan.lowerRight)};
  // GDI32's own GradientFill (MSIMG32's only forwards to it), so the program needs no library
  // that is looked for beside it first.
  GdiGradientFill(target, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);  // result not needed
}

void PaintFace(HDC target, SIZE clientPixels, COLORREF background, HBITMAP picture,
               const FacePlan& plan) {
  Brush clear(CreateSolidBrush(background));
  RECT all{0, 0, clientPixels.cx, clientPixels.cy};
  FillRect(target, &all, clear.Get());
  PaintGradient(target, plan);
  if (!picture) return;
  MemoryDC source(target);
  SelectScope select(source.Get(), picture);
  const int previousMode = SetStretchBltMode(target, plan.smooth ? HALFTONE : COLORONCOLOR);
  if (plan.smooth) SetBrushOrgEx(target, 0, 0, nullptr);
  for (const FacePiece& piece : plan.pieces) {
    if (!piece.drawn) continue;
    const PixelRect& d = piece.destPixels;
    const PixelRect& s = piece.sourcePixels;
    StretchBlt(target, d.x, d.y, d.width, d.height, source.Get(), s.x, s.y, s.width, s.height,
               SRCCOPY);
  }
  SetStretchBltMode(target, previousMode);
}

void PaintCaption(HDC target, const CaptionLabel& label, HFONT font, const PixelRect& place) {
  std::wstring text = Widen(label.text);
  if (text.empty()) return;
  RECT box{place.x, place.y, place.x + place.width, place.y + place.height};
  HGDIOBJ previousFont = font ? SelectObject(target, font) : nullptr;
  const int previousMode = SetBkMode(target, TRANSPARENT);
  // Clipped by the button, not by the caption's box: at a high density the font's cell is
  // taller than the design's 195 twips, and its lowest rows would be cut.
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOCLIP;
  if (label.enabled) {
    SetTextColor(target, ToColorRef(label.colour));
    DrawTextW(target, text.c_str(), int(text.size()), &box, format);
  } else {
    // The platform's disabled-text look: a light copy one pixel down and right, grey on top.
    RECT shifted = box;
    OffsetRect(&shifted, 1, 1);
    SetTextColor(target, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(target, text.c_str(), int(text.size()), &shifted, format);
    SetTextColor(target, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(target, text.c_str(), int(text.size()), &box, format);
  }
  SetBkMode(target, previousMode);
  if (previousFont) SelectObject(target, previousFont);
}

GdiObject<HFONT> CreateCaptionFont(const CaptionFont& font) {
  LOGFONTW lf{};
  lf.lfHeight = -LONG(std::lround(font.size * ScreenDpi() / 72.0));
  lf.lfWeight = font.weight;
  lf.lfItalic = font.italic;
  lf.lfUnderline = font.underline;
  lf.lfStrikeOut = font.strikethrough;
  lf.lfCharSet = BYTE(font.charset);
  std::wstring face = Widen(font.name).substr(0, LF_FACESIZE - 1);
  face.copy(lf.lfFaceName, face.size());
  return GdiObject<HFONT>(CreateFontIndirectW(&lf));
}

CaptionFont CaptionFontFrom(HFONT handle) {
  LOGFONTW lf{};
  if (!handle || !GetObjectW(handle, sizeof lf, &lf)) return DefaultCaptionFont();
  CaptionFont font;
  font.name = Narrow(lf.lfFaceName);
  font.size = std::abs(lf.lfHeight) * 72.0 / ScreenDpi();
  font.charset = lf.lfCharSet;
  font.weight = int16_t(lf.lfWeight);
  font.italic = lf.lfItalic != 0;
  font.underline = lf.lfUnderline != 0;
  font.strikethrough = lf.lfStrikeOut != 0;
  return font;
}

}  // namespace purunimo
