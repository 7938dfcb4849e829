// SPDX-License-Identifier: MIT
// The dialog's font draws every text it shows with real glyphs. The win layer runs it with
// the label font installed (it must then be the design's face, as always); the e2e layer
// again in an English-locale prefix without it (PURUNIMO_EXPECT_FACE=stand-in), where the
// system's own stand-in for the name has no Latin letters or digits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "button_canvas.h"
#include "controls/face_painter_win32.h"
#include "dialog/dialog_window_win32.h"
#include "dialog_model/dialog_font.h"
#include "platform/win32/text.h"
#include "settings/setting_facts.h"

namespace purunimo {
namespace {

using enum ControlId;

int CALLBACK Count(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return 1;
}

bool DesignFaceInstalled() {
  MemoryDC dc(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  const std::wstring face = Widen(kDialogFontFace);
  face.copy(wanted.lfFaceName, face.size());
  int count = 0;
  EnumFontFamiliesExW(dc.Get(), &wanted, Count, reinterpret_cast<LPARAM>(&count), 0);
  return count > 0;
}

// Characters of text that the font has no glyph for.
std::wstring Missing(HFONT font, std::string_view text) {
  MemoryDC dc(nullptr);
  SelectScope select(dc.Get(), font);
  const std::wstring wide = Widen(text);
  std::vector<WORD> glyphs(wide.size());
  GetGlyphIndicesW(dc.Get(), wide.c_str(), int(wide.size()), glyphs.data(),
                   GGI_MARK_NONEXISTING_GLYPHS);
  std::wstring missing;
  for (size_t i = 0; i < wide.size(); ++i) {
    if (glyphs[i] == 0xFFFF) missing += wide[i];
  }
  return missing;
}

// The pixels one character leaves on white: every missing character leaves the same box.
std::vector<uint32_t> Drawn(HFONT font, const wchar_t* character) {
  testing::Canvas canvas(40, 40, RGB(255, 255, 255));
  SelectScope select(canvas.Dc(), font);
  SetBkMode(canvas.Dc(), TRANSPARENT);
  TextOutW(canvas.Dc(), 4, 4, character, 1);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) pixels.push_back(canvas.At(x, y));
  }
  return pixels;
}

std::string FaceOf(HFONT font) {
  LOGFONTW logFont{};
  GetObjectW(font, sizeof logFont, &logFont);
  return Narrow(logFont.lfFaceName);
}

TEST(DialogFace, EveryTextIsDrawnWithRealGlyphs) {
  const char* expected = std::getenv("PURUNIMO_EXPECT_FACE");
  const bool standIn = expected && std::string(expected) == "stand-in";
  ASSERT_EQ(DesignFaceInstalled(), !standIn) << "the prefix is not the one this run is for";
  Settings settings = kDefaultSettings;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  SettingsDialog dialog(settings, std::filesystem::path(temp) / "purunimo_face_unused.ini",
                        FileProfileBackend(), {}, Language::kJapanese);
  ASSERT_TRUE(dialog.Open());

  const std::string face = FaceOf(dialog.LabelFont(Lbl4));
  if (standIn) {
    EXPECT_NE(face, kDialogFontFace);
  } else {
    EXPECT_EQ(face, kDialogFontFace);  // as it always was
  }
  EXPECT_EQ(FaceOf(dialog.LabelFont(LblURL)), face);
  EXPECT_EQ(Narrow(Missing(dialog.LabelFont(Lbl4), DialogFontTexts())), "") << "in " << face;
  for (CommandWindow* button : {&dialog.OkButton(), &dialog.CancelButton()}) {
    ASSERT_TRUE(button->Control().GetFont());
    EXPECT_EQ(button->Control().GetFont()->name, face);
    const GdiObject<HFONT> caption = CreateCaptionFont(*button->Control().GetFont());
    EXPECT_EQ(Narrow(Missing(caption.Get(), "OK Cancel")), "");
  }
  // Drawn, the letters and digits differ from one another, as boxes would not.
  for (auto [a, b] : {std::pair{L"O", L"K"}, std::pair{L"C", L"l"}, std::pair{L"1", L"2"}}) {
    EXPECT_TRUE(Drawn(dialog.LabelFont(Lbl4), a) != Drawn(dialog.LabelFont(Lbl4), b))
        << Narrow(a) << " and " << Narrow(b) << " look the same in " << face;
  }
  std::printf("the dialog's face: %s\n", face.c_str());
}

}  // namespace
}  // namespace purunimo
