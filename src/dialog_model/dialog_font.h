// SPDX-License-Identifier: MIT
// Which face the dialog's labels and captions are drawn in. The design's face where it is
// installed; where it is missing and the system's stand-in lacks glyphs the dialog shows
// (on an English system the stand-in has the Japanese ones but no Latin letters or
// digits, so OK, Cancel and every number turn into boxes), an installed face that has them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace purunimo {

// Every text the dialog draws in its font, the characters of any value a label can show
// among them, as one UTF-8 string.
const std::string& DialogFontTexts();

// Faces tried first, in this order, when the design's face is missing: the ones Windows
// and the usual Linux fonts bring that have both Japanese and Latin glyphs.
std::span<const std::string_view> PreferredFallbackFaces();

struct FontQueries {
  std::function<bool(std::string_view face)> installed;
  // Whether the font the system gives for this face name draws every character of text.
  std::function<bool(std::string_view face, std::string_view text)> drawsAll;
  // Every installed face with Japanese glyphs, in the system's order.
  std::function<std::vector<std::string>()> japaneseFaces;
};

// The design's face when it is installed, or when what the system draws for its name
// shows every text anyway (nothing changes then); otherwise the first preferred face,
// then the first other Japanese face, that is installed and draws every text; and the
// design's face when none does.
std::string ChooseDialogFace(std::string_view designFace, const FontQueries& fonts);

}  // namespace purunimo
