// SPDX-License-Identifier: MIT
// The settings dialog Purunimo_P as a Win32 window: the backdrop and panel picture
// boxes, the windowless labels and marks they paint and hit-test, five scroll bars,
// OK and Cancel, the home-page link, and the load sequence that sets them all up.
#pragma once

#include <windows.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "controls/command_window_win32.h"
#include "dialog/dialog_platform_win32.h"
#include "dialog/picture_box_win32.h"
#include "dialog_model/dialog_layout.h"
#include "dialog_model/dialog_model.h"
#include "dialog_model/dialog_placement.h"
#include "dialog_model/dialog_places.h"
#include "platform/win32/form.h"

namespace purunimo {

// The dialog's pictures: the two marks, the backdrop strip, the icon and the hand.
struct DialogPictures {
  Bitmap markOff, markOn, strip;
  HICON icon = nullptr, smallIcon = nullptr;  // shared resources, never destroyed
  HCURSOR hand = nullptr;

  static DialogPictures FromResources(HINSTANCE instance);
};

enum class DialogEnd : uint8_t { Open, CloseBox, Ok, Cancel };
class SettingsDialog : public Form {
 public:
  // file is where OK writes, through store; settings is read while loading, and tone and
  // wireframe clicks change it in place. language: the words, their font and the layout.
  // platform: the calls a test watches (the zoom, the warning box, the shell's open).
  SettingsDialog(Settings& settings, std::filesystem::path file, ProfileBackend& store,
                 DialogPictures pictures, Language language,
                 DialogPlatform& platform = SystemDialogPlatform());
  ~SettingsDialog() override;

  // Creates the window, runs the load sequence and shows it. False when the window
  // could not be created.
  bool Open();
  // Handles messages until the window is gone; how it was closed.
  DialogEnd RunModal();

  DialogEnd End() const { return end_; }
  const DialogModel& Model() const { return *model_; }
  PictureBox& Backdrop() { return picC_; }
  PictureBox& Panel() { return picB_; }
  HWND BarWindow(Bar bar) const { return bars_[static_cast<size_t>(bar)]; }
  CommandWindow& OkButton() { return ok_; }
  CommandWindow& CancelButton() { return cancel_; }
  Mark MarkShown(ControlId id) const { return marks_[static_cast<size_t>(id)]; }
  std::string LabelText(ControlId id) const;
  // A control's place in its parent at the screen's density; labels are as big as their
  // text.
  RECT Bounds(ControlId id) const;
  // The density the dialog is laid out at and its frame there.
  const DialogScale& Scale() const { return scale_; }
  // Every control's place in its parent at that density in that language.
  const DialogPlaces& Places() const { return places_; }
  // The font a label is measured and drawn with.
  HFONT LabelFont(ControlId id) const { return FontOf(Control(id)); }
  // The window of a control that has one (the picture boxes, bars and buttons).
  HWND WindowOf(ControlId id) const;

 protected:
  void OnResize() override;
  void OnUnload() override;
  bool OnCancelKey() override;

 private:
  void CreateControls();
  void RunLoadSequence();
  void ShowValues();
  void PaintWindowless(ControlId box, HDC dc) const;
  std::optional<ControlId> HitTest(ControlId box, POINT point) const;
  bool PicCMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool PicBMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void PanelMouseDown(POINT point);
  void Scroll(HWND bar, int code);
  void ClickOk();
  void ClickCancel();
  void OpenHomePage();
  bool PointerOverLink() const;
  HFONT FontOf(const ControlEntry& control) const;

  Settings& settings_;
  std::filesystem::path file_;
  ProfileBackend& store_;
  DialogPlatform& platform_;
  DialogPictures pictures_;
  Language language_;
  DialogScale scale_;
  GdiObject<HFONT> font_, linkFont_;
  DialogPlaces places_;
  std::optional<DialogModel> model_;
  HWND owner_ = nullptr;  // hidden: keeps the dialog out of the task bar
  PictureBox picC_, picB_;
  CommandWindow ok_, cancel_;
  std::array<HWND, kBarCount> bars_{};
  std::array<Mark, kControlCount> marks_{};
  bool linkPressed_ = false;
  bool waiting_ = false;  // the hourglass while the shell opens the link
  DialogEnd end_ = DialogEnd::Open;
};

}  // namespace purunimo
