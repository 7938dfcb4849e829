// SPDX-License-Identifier: MIT
// The states and the six state pictures of the skinned push button, shared by the
// portable state machine and the Windows painter.
#pragma once

#include <cstdint>

namespace purunimo {

// Values match the stored 8-bit member; StateNone is the state before Initialize.
enum class ButtonState : uint8_t {
  StateNone = 0,
  StateNormal = 1,
  StateHighLight = 2,
  StateSelected = 3,
  StateHighLightSelect = 4,
};

enum class ButtonPicture : uint8_t {
  Normal,
  HighLight,
  HighLightSelect,
  Selected,
  Pressed,
  Disable,
};

// Mouse button codes as the toolkit reports them.
inline constexpr int16_t kMouseLeft = 1;
inline constexpr int16_t kMouseRight = 2;
inline constexpr int16_t kMouseMiddle = 4;

// 16-bit booleans: true has all bits set.
inline constexpr int16_t kTrue16 = -1;
inline constexpr int16_t kFalse16 = 0;

const char* PictureName(ButtonPicture picture);

}  // namespace purunimo
