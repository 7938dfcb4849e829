// SPDX-License-Identifier: MIT
// The button's state machine and public properties. While the button is disabled,
// mouse, focus and timer events change nothing and draw nothing.
#include "button/command.h"

#include <memory>

namespace purunimo {

// Turns mouse, focus, timer and property calls into a stored state, a choice of picture and
// notices to the host. A handler that changes the state does so before it calls DrawFace, because
// DrawFace reads the state to pick the gradient direction. State and picture are separate:
// RefreshFace and ApplyEnabled draw the Normal picture without touching the state. Ticks reach
// LeaveHover only after Initialize has run.
const char* PictureName(ButtonPicture picture) {
  switch (picture) {
    case ButtonPicture::Normal:
      return "Normal";
    case ButtonPicture::HighLight:
      return "HighLight";
    case ButtonPicture::HighLightSelect:
      return "HighLightSelect";
    case ButtonPicture::Selected:
      return "Selected";
    case ButtonPicture::Pressed:
      return "Pressed";
    case ButtonPicture::Disable:
      return "Disable";
  }
  return "?";
}

// Each button starts with a font object of its own. Since SetFont and ReadProperties both refuse a
// null font, label_.font stays non-null from here on.
Command::Command(ButtonHost& host) : host_(host) {
  label_.font = std::make_shared<CaptionFont>(DefaultCaptionFont());
}

// Leaves StateNone, in which MouseMove does nothing, so hovering can begin.
void Command::Initialize() {
  SetState(ButtonState::StateNormal);
  timerRunning_ = true;
  host_.StartTimer(kHoverIntervalMs);
}

// Reading this has a side effect: an opaque, enabled button is redrawn with its Normal picture.
uint8_t Command::GetVisible() {
  if (!opaque_) return 0;
  RefreshFace();
  return 255;
}

void Command::SetVisible(uint8_t New_Visible) {
  opaque_ = New_Visible != 0;
  host_.BackgroundChanged(opaque_);
  if (opaque_) RefreshFace();
  host_.PropertyChanged("Visible");
}

uint32_t Command::GetFontColour() {
  // Copied before RefreshFace, which sets label_.colour to 0 while FirstRun is 0; the caller gets
  // the colour as it was before that reset.
  uint32_t colour = label_.colour;
  RefreshFace();
  return colour;
}

void Command::SetFontColour(uint32_t New_FontColour) {
  if (!label_.SetColour(New_FontColour)) {
    RefreshFace();
    return;
  }
  host_.CaptionChanged(label_);
  RefreshFace();
  host_.PropertyChanged("FontColour");
}

int16_t Command::GetEnabled() {
  // A never-loaded instance becomes enabled the first time it is asked.
  if (m_.FirstRun == 0) {
    // Runs while FirstRun is still 0, so on a button that is already enabled it also resets the
    // caption colour. On a disabled one it returns at once, and ApplyEnabled below does the first
    // drawing.
    RefreshFace();
    m_.FirstRun = 1;
    m_.Enabled = kTrue16;
  }
  int16_t value = m_.Enabled;
  ApplyEnabled();
  return value;
}

void Command::SetEnabled(int16_t New_Enabled) {
  // Any nonzero input is stored as kTrue16, so 5 and 1 end up the same.
  m_.Enabled = New_Enabled != 0 ? kTrue16 : kFalse16;
  host_.PropertyChanged("Enabled");
  ApplyEnabled();
}

void Command::SetCaption(const std::string& New_Caption) {
  label_.text = New_Caption;
  host_.CaptionChanged(label_);
  host_.PropertyChanged("Caption");
}

void Command::SetFont(FontRef New_Font) {
  if (!New_Font) return;  // a label always has a font
  label_.font = std::move(New_Font);
  host_.CaptionChanged(label_);
  host_.PropertyChanged("Font");
}

// DrawFace asks the host for its size on every call, so redrawing is enough to follow a new size.
void Command::Resize() { ApplyEnabled(); }

void Command::GotFocus() {
  if (!IsEnabled()) return;
  // Focus arriving during a hover draws Pressed although the state becomes HighLightSelect;
  // MouseUp later replaces that picture with HighLightSelect.
  if (State() == ButtonState::StateHighLight) {
    SetState(ButtonState::StateHighLightSelect);
    DrawFace(ButtonPicture::Pressed);
  } else {
    SetState(ButtonState::StateSelected);
    DrawFace(ButtonPicture::Selected);
  }
}

void Command::LostFocus() {
  if (!IsEnabled() || State() == ButtonState::StateNormal) return;
  SetState(ButtonState::StateNormal);
  DrawFace(ButtonPicture::Normal);
}

void Command::MouseDown(int16_t button) {
  if (!IsEnabled() || button != kMouseLeft) return;
  // While this is set, MouseMove does not lift StateSelected back to HighLightSelect. A press that
  // leaves the control (LeaveHover sets StateSelected) therefore stays cancelled even if the
  // cursor returns before the release.
  m_.LeftButtonDown = kTrue16;
  DrawFace(ButtonPicture::Pressed);
}

void Command::MouseMove() {
  if (!IsEnabled()) return;
  if (State() == ButtonState::StateNormal) {
    SetState(ButtonState::StateHighLight);
    DrawFace(ButtonPicture::HighLight);
  } else if (State() == ButtonState::StateSelected && m_.LeftButtonDown == kFalse16) {
    SetState(ButtonState::StateHighLightSelect);
    DrawFace(ButtonPicture::HighLightSelect);
  }
}

// Changes pictures but never the state, so the final test sees the state the press ended in. Right
// and middle releases also raise Click, without a redraw.
void Command::MouseUp(int16_t button) {
  if (!IsEnabled()) return;
  if (button != kMouseLeft && button != kMouseRight && button != kMouseMiddle) return;
  if (button == kMouseLeft) {
    m_.LeftButtonDown = kFalse16;
    if (State() == ButtonState::StateHighLight) {
      DrawFace(ButtonPicture::Normal);
    } else if (State() == ButtonState::StateHighLightSelect) {
      DrawFace(ButtonPicture::HighLightSelect);
    }
  }
  // StateSelected here means the cursor left while the button was held: a cancelled press.
  if (State() != ButtonState::StateSelected) host_.Click();
}

void Command::Timer(bool cursorOverControl) {
  if (!timerRunning_ || cursorOverControl) return;
  LeaveHover();
}

// At most one branch runs: the first leaves StateNormal, which the second does not match. Focus
// survives the hover, as HighLightSelect falls back to Selected.
void Command::LeaveHover() {
  if (!IsEnabled()) return;
  if (State() == ButtonState::StateHighLight) {
    SetState(ButtonState::StateNormal);
    DrawFace(ButtonPicture::Normal);
  }
  if (State() == ButtonState::StateHighLightSelect) {
    SetState(ButtonState::StateSelected);
    DrawFace(ButtonPicture::Selected);
  }
}

// Unlike RefreshFace, this also draws a disabled button, so it is the one to call after Enabled
// may have changed.
void Command::ApplyEnabled() {
  if (IsEnabled()) {
    DrawFace(ButtonPicture::Normal);
    label_.enabled = true;
  } else {
    DrawFace(ButtonPicture::Disable);
    label_.enabled = false;
  }
  host_.CaptionChanged(label_);
}

// Does nothing while disabled, so the Disable picture is not overwritten by a property read or
// write.
void Command::RefreshFace() {
  if (!IsEnabled()) return;
  label_.enabled = true;
  if (m_.FirstRun == 0) label_.colour = 0;
  host_.CaptionChanged(label_);
  DrawFace(ButtonPicture::Normal);
}

// HighLightSelect inherits its direction: reached from HighLight by GotFocus it keeps the hot
// gradient, reached from Selected by MouseMove it keeps the plain one.
void Command::DrawFace(ButtonPicture picture) {
  switch (State()) {
    case ButtonState::StateNormal:
    case ButtonState::StateSelected:
      m_.HotGradient = kFalse16;
      break;
    case ButtonState::StateHighLight:
      m_.HotGradient = kTrue16;
      break;
    case ButtonState::StateNone:
    case ButtonState::StateHighLightSelect:
      break;  // keeps the previous direction
  }
  ControlSize size = host_.Size();
  // metrics_ is passed by reference and updated, so sizes from this draw are the fallback for the
  // next.
  FacePlan plan = PlanFace(metrics_, size.widthTwips, size.heightTwips, size.innerWidthPixels,
                           size.innerHeightPixels, m_.HotGradient != kFalse16, size.twipsPerPixel);
  host_.DrawFace(picture, plan);
}

}  // namespace purunimo
