// SPDX-License-Identifier: MIT
// Font queries for ChooseDialogFace through GDI.
#include "dialog/dialog_font_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "dialog_model/dialog_font.h"
#include "dialog_model/dialog_layout.h"
#include "platform/win32/gdi.h"
#include "platform/win32/text.h"

namespace purunimo {
namespace {

// EnumFontFamiliesExW calls this for each font and passes the vector through list. With
// DEFAULT_CHARSET a family is reported once for each character set it has, hence the search for
// duplicates.
int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
  auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(list);
  // Names with '@' are the vertical-writing forms of the same fonts.
  if (font->lfFaceName[0] != L'@' &&
      std::find(faces.begin(), faces.end(), font->lfFaceName) == faces.end()) {
    faces.emplace_back(font->lfFaceName);
  }
  // Any value but zero keeps the enumeration going.
  return 1;
}

// An empty face lists the families that have the charset. A named one lists just that face, so an
// empty result means it is not installed.
std::vector<std::wstring> Families(HDC dc, BYTE charset, std::wstring_view face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = charset;
  // Cut to 31 characters so that the zeroed structure keeps its terminating null.
  std::wstring name(face.substr(0, LF_FACESIZE - 1));
  name.copy(wanted.lfFaceName, name.size());
  std::vector<std::wstring> faces;
  // The enumeration is finished when this returns, so handing it the address of a local vector is
  // sound.
  EnumFontFamiliesExW(dc, &wanted, AddFace, reinterpret_cast<LPARAM>(&faces), 0);
  return faces;
}

bool DrawsAll(HDC dc, std::string_view face, std::string_view text) {
  const std::wstring name = Widen(face).substr(0, LF_FACESIZE - 1);
  // CreateFontW also succeeds for a name that is not installed, with the nearest font the system
  // finds. A good result here therefore doesn't prove that the face exists, which is why installed
  // is a query of its own.
  GdiObject<HFONT> font(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, name.c_str()));
  if (!font) return false;
  SelectScope select(dc, font.Get());
  const std::wstring wide = Widen(text);
  std::vector<WORD> glyphs(wide.size());
  // With this flag a character the font lacks is given the index 0xFFFF, which the search below
  // looks for.
  if (GetGlyphIndicesW(dc, wide.c_str(), int(wide.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
    return false;
  }
  return std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

using SystemParametersForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

}  // namespace

LOGFONTW MessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  // The system reads the structure's size from cbSize and fails the call if it is not set.
  metrics.cbSize = sizeof metrics;
  // At the density asked for where the system can say (Windows 10 on); before that the
  // system's metrics are those of the only density a process sees.
  const auto forDpi = reinterpret_cast<SystemParametersForDpi>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  if ((forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, UINT(dpi))) ||
      SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return metrics.lfMessageFont;
  }
  // Reached only when neither query succeeds: the stock GUI font, whose size does not follow dpi.
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font;
}

std::string DialogFontFace() {
  MemoryDC dc(nullptr);
  // With no device context nothing can be asked, so the design's face is taken unchecked.
  if (!dc.Get()) return std::string(kDialogFontFace);
  // The three queries hold dc by reference and must not be kept beyond this function.
  FontQueries fonts;
  fonts.installed = [&](std::string_view face) {
    return !Families(dc.Get(), DEFAULT_CHARSET, Widen(face)).empty();
  };
  fonts.drawsAll = [&](std::string_view face, std::string_view text) {
    return DrawsAll(dc.Get(), face, text);
  };
  fonts.japaneseFaces = [&] {
    std::vector<std::string> faces;
    for (const std::wstring& face : Families(dc.Get(), SHIFTJIS_CHARSET, L"")) {
      faces.push_back(Narrow(face));
    }
    return faces;
  };
  return ChooseDialogFace(kDialogFontFace, fonts);
}

}  // namespace purunimo
