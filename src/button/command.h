// SPDX-License-Identifier: MIT
// The skinned push button: its members, state machine, public properties and stored
// properties. Platform-free; a ButtonHost draws and delivers what it decides.
#pragma once

#include <cstdint>
#include <string>

#include "button/button_host.h"
#include "button/button_state.h"
#include "button/caption_label.h"
#include "button/face_geometry.h"
#include "button/property_bag.h"

namespace purunimo {

struct CommandMembers {
  ::purunimo::ButtonState ButtonState = ::purunimo::ButtonState::StateNone;
  int16_t Enabled = kFalse16;
  int16_t LeftButtonDown = kFalse16;
  uint8_t FirstRun = 0;
  int16_t HotGradient = kFalse16;
};

inline constexpr uint32_t kHoverIntervalMs = 100;

class Command {
 public:
  explicit Command(ButtonHost& host);

  // Public interface.
  void Initialize();
  uint8_t GetVisible();
  void SetVisible(uint8_t New_Visible);
  uint32_t GetFontColour();
  void SetFontColour(uint32_t New_FontColour);
  int16_t GetEnabled();
  void SetEnabled(int16_t New_Enabled);
  const std::string& GetCaption() const { return label_.text; }
  void SetCaption(const std::string& New_Caption);
  FontRef GetFont() const { return label_.font; }
  void SetFont(FontRef New_Font);

  // Toolkit events. Button codes: 1 left, 2 right, 4 middle; other codes are ignored.
  void Resize();
  void GotFocus();
  void LostFocus();
  void MouseDown(int16_t button);
  void MouseMove();
  void MouseUp(int16_t button);
  // A tick of the hover timer; ignored while the timer has not been started.
  void Timer(bool cursorOverControl);
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag);

  const CommandMembers& Members() const { return m_; }
  const CaptionLabel& Label() const { return label_; }
  bool Opaque() const { return opaque_; }
  bool TimerRunning() const { return timerRunning_; }

 private:
  bool IsEnabled() const { return m_.Enabled != kFalse16; }
  void SetState(ButtonState state) { m_.ButtonState = state; }
  ButtonState State() const { return m_.ButtonState; }
  void DrawFace(ButtonPicture picture);
  void ApplyEnabled();
  void RefreshFace();
  void LeaveHover();

  ButtonHost& host_;
  CommandMembers m_;
  CaptionLabel label_;
  bool opaque_ = true;
  bool timerRunning_ = false;
  FaceMetrics metrics_;
};

}  // namespace purunimo
