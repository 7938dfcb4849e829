// SPDX-License-Identifier: MIT
// A message hook that the probe's "fit" sets on another program's window thread (the
// system loads this library into that program): on the probe's message it measures every
// visible text control of the window in the control's own font, as only that program can,
// and sends the probe one line per control, key=value words: whether the text fits.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// Controls whose text may be cut on purpose, or has no room of its own to fit.
bool Measured(const wchar_t* type, LONG style) {
  if (_wcsicmp(type, L"Static") == 0) {
    const LONG kind = style & SS_TYPEMASK;
    const bool text = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT ||
                      kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE;
    return text && (style & SS_ELLIPSISMASK) == 0;
  }
  return _wcsicmp(type, L"Button") == 0;
}

// The room a control gives its text, and how it lays it out.
int Room(const wchar_t* type, LONG style, const RECT& client, UINT& format) {
  format = DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK;
  if (_wcsicmp(type, L"Static") == 0) {
    const LONG kind = style & SS_TYPEMASK;
    if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE) format = DT_CALCRECT | DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return client.right;
  }
  if (!(style & BS_MULTILINE)) format = DT_CALCRECT | DT_SINGLELINE;
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return client.right - GetSystemMetrics(SM_CXMENUCHECK) - GetSystemMetrics(SM_CXEDGE);
    case BS_GROUPBOX:
      return client.right - 4 * GetSystemMetrics(SM_CXEDGE);
    default:
      return client.right - 2 * GetSystemMetrics(SM_CXEDGE);
  }
}

struct Report {
  std::wstring lines;
};

BOOL CALLBACK MeasureOne(HWND control, LPARAM param) {
  wchar_t type[64] = L"";
  GetClassNameW(control, type, 64);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const int length = GetWindowTextLengthW(control);
  if (!IsWindowVisible(control) || length <= 0 || !Measured(type, style)) return TRUE;
  std::wstring text(size_t(length) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(control, text.data(), length + 1)));
  RECT client{};
  GetClientRect(control, &client);
  UINT format = 0;
  const int room = Room(type, style, client, format);
  HDC dc = GetDC(control);
  auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  RECT need{0, 0, room, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &need, format);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  const bool fits = need.right <= room && need.bottom <= client.bottom;
  wchar_t words[160];
  std::swprintf(
      words, 160, L"fits=%d class=%ls id=%d room=%d height=%ld need_w=%ld need_h=%ld text=",
      fits ? 1 : 0, type, GetDlgCtrlID(control), room, client.bottom, need.right, need.bottom);
  std::wstring& lines = reinterpret_cast<Report*>(param)->lines;
  lines += words;
  for (wchar_t c : text) lines += (c > 32 && c < 127) ? c : L'_';
  lines += L'\n';
  return TRUE;
}

}  // namespace

// The probe posts the registered message to the window, its own window in wParam.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    TextFitHook(int code, WPARAM removed, LPARAM param) {
  const auto* message = reinterpret_cast<const MSG*>(param);
  static const UINT measure = RegisterWindowMessageW(L"purunimo-text-fit");
  if (code == HC_ACTION && removed == PM_REMOVE && message->message == measure) {
    Report report;
    EnumChildWindows(message->hwnd, MeasureOne, reinterpret_cast<LPARAM>(&report));
    if (report.lines.empty()) report.lines = L"none=1\n";
    COPYDATASTRUCT data{0, DWORD(report.lines.size() * sizeof(wchar_t)), report.lines.data()};
    SendMessageW(reinterpret_cast<HWND>(message->wParam), WM_COPYDATA, 0,
                 reinterpret_cast<LPARAM>(&data));
  }
  return CallNextHookEx(nullptr, code, removed, param);
}
