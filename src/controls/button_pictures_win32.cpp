// SPDX-License-Identifier: MIT
// Loading the button's state pictures by their resource ids.
// resource_ids.h goes first: its IDC_HAND would clash with the one <windows.h> defines.
#include "controls/button_pictures_win32.h"

#include "resource_ids.h"

namespace purunimo {

ButtonPictures ButtonPictures::FromResources(HINSTANCE instance) {
  struct Source {
    ButtonPicture picture;
    int id;
  };
  static constexpr Source kSources[] = {
      {ButtonPicture::Normal, IDB_BTN_NORMAL},
      {ButtonPicture::HighLight, IDB_BTN_HIGHLIGHT},
      {ButtonPicture::HighLightSelect, IDB_BTN_HIGHLIGHTSELECT},
      {ButtonPicture::Selected, IDB_BTN_SELECTED},
      {ButtonPicture::Pressed, IDB_BTN_PRESSED},
      {ButtonPicture::Disable, IDB_BTN_DISABLE},
  };
  ButtonPictures pictures;
  for (const Source& s : kSources) {
    pictures.Set(s.picture, Bitmap(static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(s.id),
                                                                   IMAGE_BITMAP, 0, 0, 0))));
  }
  return pictures;
}

}  // namespace purunimo
