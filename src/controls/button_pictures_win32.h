// SPDX-License-Identifier: MIT
// The six state pictures of the button, loaded from the program's resources or
// handed in (tests make their own).
#pragma once

#include <windows.h>

#include <array>

#include "button/button_state.h"
#include "platform/win32/gdi.h"

namespace purunimo {

class ButtonPictures {
 public:
  // A missing resource leaves its picture empty: that face shows the gradient alone.
  static ButtonPictures FromResources(HINSTANCE instance);

  void Set(ButtonPicture which, Bitmap picture) { pictures_[Index(which)] = std::move(picture); }
  HBITMAP Get(ButtonPicture which) const { return pictures_[Index(which)].Get(); }

 private:
  static size_t Index(ButtonPicture which) { return static_cast<size_t>(which); }
  std::array<Bitmap, 6> pictures_;
};

}  // namespace purunimo
