// SPDX-License-Identifier: MIT
// The dialog's texts, the preferred stand-in faces and the choice among installed faces.
#include "dialog_model/dialog_font.h"

#include <array>
#include <vector>

#include "dialog_model/dialog_layout.h"

namespace purunimo {

const std::string& DialogFontTexts() {
  static const std::string texts = [] {
    // Value labels show whole numbers and the general form of a stored size.
    std::string all = "0123456789.-+E";
    for (const ControlEntry& control : DialogControls()) all += control.text;
    return all;
  }();
  return texts;
}

std::span<const std::string_view> PreferredFallbackFaces() {
  static constexpr std::array<std::string_view, 8> kFaces = {
      "MS PGothic", "MS UI Gothic",  "Meiryo UI",        "Yu Gothic UI",
      "IPAPGothic", "IPA Pゴシック", "Noto Sans CJK JP", "IPAGothic",
  };
  return kFaces;
}

std::string ChooseDialogFace(std::string_view designFace, const FontQueries& fonts) {
  const std::string& texts = DialogFontTexts();
  if (fonts.installed(designFace) || fonts.drawsAll(designFace, texts)) {
    return std::string(designFace);
  }
  auto usable = [&](std::string_view face) {
    return fonts.installed(face) && fonts.drawsAll(face, texts);
  };
  for (std::string_view face : PreferredFallbackFaces()) {
    if (usable(face)) return std::string(face);
  }
  for (const std::string& face : fonts.japaneseFaces()) {
    if (usable(face)) return face;
  }
  return std::string(designFace);
}

}  // namespace purunimo
