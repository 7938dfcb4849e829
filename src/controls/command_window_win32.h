// SPDX-License-Identifier: MIT
// The button's child window: it feeds window messages to the portable Command, keeps
// the face in a retained image shown on WM_PAINT, draws the caption windowless in its
// own window, polls the cursor every 100 ms, and posts Click to its parent.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "button/command.h"
#include "controls/button_pictures_win32.h"
#include "platform/win32/gdi.h"
#include "platform/win32/object_window.h"

namespace purunimo {

// Click reaches the parent as WM_COMMAND with BN_CLICKED and the control's id. It is
// posted, so a host that closes its window on a click does so after the button's own
// handling has finished.
class CommandWindow : private ButtonHost {
 public:
  explicit CommandWindow(ButtonPictures pictures);
  ~CommandWindow() override;
  CommandWindow(const CommandWindow&) = delete;
  CommandWindow& operator=(const CommandWindow&) = delete;

  // As a host form sites a control: create the window, read its stored properties, then
  // give it its size (which raises Resize). Initialize is the host's own call afterwards.
  bool Create(HWND parent, int id, const PropertyBag& bag, RECT pixels);
  void Destroy();

  HWND Handle() const { return window_; }
  Command& Control() { return command_; }
  const Command& Control() const { return command_; }

  // Told when a stored property's value changes; nothing is told by default.
  std::function<void(std::string_view key)> onPropertyChanged;

  // What WM_PAINT shows: the retained image (when opaque) and the caption over it.
  void PaintTo(HDC dc) const;
  // The retained image's pixel, 0x00RRGGBB; 0 outside it.
  uint32_t ImagePixel(int x, int y) const;
  const PixelRect& CaptionPlace() const { return captionPlace_; }

 private:
  template <class>
  friend struct ObjectWindowProc;
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void OnSize(int width, int height);
  void OnPaint();
  void OnButtonDown(int16_t button);
  void OnButtonUp(int16_t button);
  void OnHoverTimer();

  // ButtonHost
  ControlSize Size() const override;
  FontRef AmbientFont() const override;
  void DrawFace(ButtonPicture picture, const FacePlan& plan) override;
  void CaptionChanged(const CaptionLabel& label) override;
  void BackgroundChanged(bool opaque) override;
  void StartTimer(uint32_t intervalMs) override;
  void PropertyChanged(std::string_view key) override;
  void Click() override;

  ButtonPictures pictures_;
  Command command_;
  HWND window_ = nullptr;
  int id_ = 0;
  Bitmap image_;
  uint32_t* imageBits_ = nullptr;
  SIZE imageSize_{0, 0};
  CaptionLabel caption_;
  CaptionFont captionFontShown_;
  GdiObject<HFONT> captionFont_;
  PixelRect captionPlace_;
  bool opaque_ = true;
};

}  // namespace purunimo
