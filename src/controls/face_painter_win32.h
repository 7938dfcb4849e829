// SPDX-License-Identifier: MIT
// Paints a button face plan and the caption into any device context, so that the
// control's window and the tests draw through the same code.
#pragma once

#include <windows.h>

#include "button/caption_label.h"
#include "button/face_geometry.h"
#include "platform/win32/gdi.h"

namespace purunimo {

// Clears the image to the background, fills the gradient and copies the eight border
// pieces of the picture (corners copied, edges stretched).
void PaintFace(HDC target, SIZE clientPixels, COLORREF background, HBITMAP picture,
               const FacePlan& plan);

// The vertical two-colour fill of the plan's vertices.
void PaintGradient(HDC target, const FacePlan& plan);

// The caption, transparent over what is there; a disabled caption is drawn etched.
void PaintCaption(HDC target, const CaptionLabel& label, HFONT font, const PixelRect& place);

// Colour numbers of the toolkit (RGB, or 0x800000nn for a system colour) as GDI colours.
COLORREF ToColorRef(uint32_t colourNumber);

GdiObject<HFONT> CreateCaptionFont(const CaptionFont& font);
CaptionFont CaptionFontFrom(HFONT font);

}  // namespace purunimo
