// SPDX-License-Identifier: MIT
// The dialog's face: the design's where it is installed, otherwise a face that draws
// every text of the dialog.
#include <gtest/gtest.h>

#include <map>

#include "dialog_model/dialog_font.h"

namespace purunimo {
namespace {

// Checks ChooseDialogFace against made-up faces, so the fonts installed on the machine play no
// part. Fonts turns a table of faces into the callbacks the chooser asks: is a face installed,
// does it draw a text, which Japanese faces are there. Each case pairs such a table with the face
// expected back. The last test looks at DialogFontTexts, the string that faces are judged by.
constexpr std::string_view kDesign = "ＭＳ Ｐゴシック";

struct Face {
  bool installed, drawsAll;
};

// Faces by name; what the system draws for a missing name is the "stand-in" entry.
FontQueries Fonts(std::map<std::string, Face, std::less<>> faces,
                  std::vector<std::string> japanese = {}) {
  auto find = [faces](std::string_view name) {
    auto it = faces.find(name);
    return it != faces.end() ? it->second : Face{false, faces.at("stand-in").drawsAll};
  };
  return {[find](std::string_view name) { return find(name).installed; },
          [find](std::string_view name, std::string_view text) {
            // Runs whenever the chooser asks about a face: it must ask about the whole string, not
            // a sample.
            EXPECT_EQ(text, DialogFontTexts());
            return find(name).drawsAll;
          },
          [japanese] { return japanese; }};
}

TEST(DialogFont, TheDesignsFaceWhereItIsThereOrItsStandInDrawsEverything) {
  struct Case {
    const char* name;
    FontQueries fonts;
    std::string face;
  };
  // In the third case MS UI Gothic is installed but does not draw everything, so it is passed
  // over. IPAPGothic and IPAGothic would both do, and the earlier preference wins.
  const Case cases[] = {
      {"installed", Fonts({{std::string(kDesign), {true, true}}, {"stand-in", {false, false}}}),
       std::string(kDesign)},
      {"missing, its stand-in draws every text",
       Fonts({{"stand-in", {false, true}}, {"IPAPGothic", {true, true}}}), std::string(kDesign)},
      {"missing: the first preferred face that is there and draws everything",
       Fonts({{"stand-in", {false, false}},
              {"MS UI Gothic", {true, false}},
              {"IPAPGothic", {true, true}},
              {"IPAGothic", {true, true}}}),
       "IPAPGothic"},
      {"no preferred face: another Japanese one that draws everything",
       Fonts({{"stand-in", {false, false}},
              {"Droid Sans Fallback", {true, false}},
              {"Some Gothic", {true, true}}},
             {"Droid Sans Fallback", "Some Gothic"}),
       "Some Gothic"},
      {"nothing draws everything: the design's face stays",
       Fonts({{"stand-in", {false, false}}, {"Droid Sans Fallback", {true, false}}},
             {"Droid Sans Fallback"}),
       std::string(kDesign)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseDialogFace(kDesign, c.fonts), c.face) << c.name;
  }
}

TEST(DialogFont, TextsHoldTheCaptionsLabelsAndEveryDigit) {
  const std::string& texts = DialogFontTexts();
  for (const char* part :
       {"OK", "Cancel", "0123456789", "色調", "ｸﾞﾘｯﾄﾞｻｲｽﾞ", "こぶの大きさ", "E", "+"}) {
    EXPECT_NE(texts.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace purunimo
