// SPDX-License-Identifier: MIT
// What the portable button needs from the window that hosts it: its size, the face
// and caption drawing, the hover timer, the property-changed notice and Click.
#pragma once

#include <cstdint>
#include <string_view>

#include "button/button_state.h"
#include "button/caption_label.h"
#include "button/face_geometry.h"

namespace purunimo {

struct ControlSize {
  double widthTwips = 0, heightTwips = 0;
  double innerWidthPixels = 0, innerHeightPixels = 0;
  double twipsPerPixel = kTwipsPerPixel;  // of the screen the control is on
};

class ButtonHost {
 public:
  virtual ~ButtonHost() = default;

  virtual ControlSize Size() const = 0;
  virtual FontRef AmbientFont() const = 0;

  // Paints one face into the retained image: clear, gradient, the eight pieces of the
  // picture, refresh, then moves the caption to plan.caption.
  virtual void DrawFace(ButtonPicture picture, const FacePlan& plan) = 0;
  virtual void CaptionChanged(const CaptionLabel& label) = 0;
  virtual void BackgroundChanged(bool opaque) = 0;
  virtual void StartTimer(uint32_t intervalMs) = 0;
  virtual void PropertyChanged(std::string_view key) = 0;
  virtual void Click() = 0;
};

}  // namespace purunimo
