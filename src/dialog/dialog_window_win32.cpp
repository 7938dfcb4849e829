// SPDX-License-Identifier: MIT
// Building, painting and event handling of the settings dialog window.
#include "dialog/dialog_window_win32.h"

#include <windowsx.h>

#include <cmath>
#include <utility>

#include "controls/face_painter_win32.h"
#include "dialog/backdrop_win32.h"
#include "dialog/dialog_font_win32.h"
#include "dialog/dialog_platform_win32.h"
#include "dialog/prepare_buttons_win32.h"
#include "dialog/zoom_win32.h"
#include "dialog_model/dialog_placement.h"
#include "dialog_model/save_failure_text.h"
#include "dialog_model/tab_order.h"
#include "platform/win32/screen_dpi.h"
#include "platform/win32/text.h"
#include "resource_ids.h"

namespace purunimo {
namespace {

using enum ControlId;

// The two button ids come back in the low word of WM_COMMAND. The bars are numbered upwards from
// kFirstBarId, apart from the buttons, so that BarOfId can get the bar by subtraction.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr int kFirstBarId = 100;
constexpr wchar_t kClassName[] = L"Purunimo_P";
// ScaleForScreen measures the frame with the same style the window is created with. If the two
// differed, the client area would no longer match the backdrop.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

size_t At(ControlId id) { return static_cast<size_t>(id); }

RECT ToRect(const Rect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }

COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

// LR_CREATEDIBSECTION keeps the picture's own colour format instead of converting it to the
// display's. A missing resource gives an empty Bitmap.
Bitmap LoadBitmapResource(HINSTANCE instance, int id) {
  return Bitmap(static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

// The labels' font: in Japanese the design's face (or the stand-in that has every glyph the
// dialog shows) at 9.75 points, Shift-JIS; in English the system's message font.
LOGFONTW LabelLogFont(Language language, int dpi) {
  if (language == Language::kEnglish) return MessageFont(dpi);
  LOGFONTW font{};
  // A negative height asks for the height of the characters, not of the whole cell. At 96 dpi 9.75
  // points are 13 pixels; at 120 dpi 16.25 is rounded to 16.
  font.lfHeight = -static_cast<LONG>(std::lround(kDialogFontPoints * dpi / 72.0));
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  const std::wstring face = Widen(DialogFontFace()).substr(0, LF_FACESIZE - 1);
  face.copy(font.lfFaceName, face.size());
  return font;
}

// The link's font: the labels' underlined.
GdiObject<HFONT> Underlined(HFONT font) {
  LOGFONTW underlined{};
  GetObjectW(font, sizeof underlined, &underlined);
  underlined.lfUnderline = TRUE;
  return GdiObject<HFONT>(CreateFontIndirectW(&underlined));
}

// Measures one line of text as painting will need it. Without a device context the extent stays 0
// by 0.
SIZE TextSize(HFONT font, std::string_view text) {
  const std::wstring wide = Widen(text);
  MemoryDC dc(nullptr);
  SIZE extent{0, 0};
  if (dc.Get()) {
    SelectScope select(dc.Get(), font);
    GetTextExtentPoint32W(dc.Get(), wide.c_str(), int(wide.size()), &extent);
  }
  return extent;
}

// In Japanese at 96 dpi the design's frame; elsewhere the room the system's frame and
// caption bar take at the density the process sees, so that the client area is the
// backdrop exactly.
DialogScale ScaleForScreen(Language language) {
  DialogScale scale;
  scale.dpi = ScreenDpi();
  RECT frame{0, 0, 0, 0};
  const bool design = language == Language::kJapanese && scale.dpi == kStandardDpi;
  // Adjusting an empty client rectangle leaves nothing but the frame. A result of left -3, top
  // -22, right 3, bottom 3 means 6 pixels across and 25 down. If the call fails, the scale keeps
  // its default frame.
  if (!design && AdjustWindowRectEx(&frame, kStyle, FALSE, 0)) {
    scale.frameWidth = frame.right - frame.left;
    scale.frameHeight = frame.bottom - frame.top;
  }
  return scale;
}

// The pictures at the size their controls have at this density; at 96 dpi they stay as
// they are, pixel for pixel.
void ScalePictures(DialogPictures& pictures, int dpi) {
  if (dpi == kStandardDpi) return;
  // One mark control gives the size for both mark pictures, so the mark images are expected to
  // share one size.
  const Rect mark = PixelsAtDpi(Control(ControlId::ImgRa0), dpi);
  const Rect strip = PixelsAtDpi(Control(ControlId::PicMbl), dpi);
  for (Bitmap* picture : {&pictures.markOff, &pictures.markOn}) {
    // When scaling fails, the picture is kept at its original size.
    if (Bitmap scaled = ScaledPicture(picture->Get(), mark.width, mark.height)) {
      *picture = std::move(scaled);
    }
  }
  if (Bitmap scaled = ScaledPicture(pictures.strip.Get(), strip.width, strip.height)) {
    pictures.strip = std::move(scaled);
  }
}

// A bar with the focus blinks a caret over its thumb. Wine places that caret only when the
// bar gets the focus, so without this it stays behind, over the trough, as the thumb moves.
void KeepCaretOnThumb(HWND bar) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  // A thread has one caret, so it may be moved only while this bar has the focus. Otherwise
  // another control's caret would jump here.
  if (GetFocus() != bar || !GetScrollBarInfo(bar, OBJID_CLIENT, &info)) return;
  SetCaretPos(info.xyThumbTop + 1, 1);
}

// Turns a window id into its bar: 102 is the bar with index 2. Anything outside the range gives
// nothing, including the 0 that GetDlgCtrlID returns on failure.
std::optional<Bar> BarOfId(int id) {
  if (id < kFirstBarId || id >= kFirstBarId + kBarCount) return std::nullopt;
  return static_cast<Bar>(id - kFirstBarId);
}

}  // namespace

DialogPictures DialogPictures::FromResources(HINSTANCE instance) {
  DialogPictures pictures;
  pictures.markOff = LoadBitmapResource(instance, IDB_MARK_OFF);
  pictures.markOn = LoadBitmapResource(instance, IDB_MARK_ON);
  pictures.strip = LoadBitmapResource(instance, IDB_STRIP);
  // LR_SHARED leaves the icons and the cursor in the system's ownership, so they are plain handles
  // and must not be destroyed. The bitmaps above are owned by their Bitmap objects.
  pictures.icon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_PURUNIMO), IMAGE_ICON, 32, 32, LR_SHARED));
  pictures.smallIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_PURUNIMO), IMAGE_ICON, 16, 16, LR_SHARED));
  pictures.hand = static_cast<HCURSOR>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDC_PURUNIMO_HAND), IMAGE_CURSOR, 0, 0, LR_SHARED));
  return pictures;
}

// The initialisers build on each other: font_ needs scale_, linkFont_ needs font_, and places_
// needs the scale and both fonts to measure the labels. Members are initialised in the order of
// their declaration, so the class must declare them in this order.
SettingsDialog::SettingsDialog(Settings& settings, std::filesystem::path file,
                               ProfileBackend& store, DialogPictures pictures, Language language,
                               DialogPlatform& platform)
    : settings_(settings),
      file_(std::move(file)),
      store_(store),
      platform_(platform),
      pictures_(std::move(pictures)),
      language_(language),
      scale_(ScaleForScreen(language)),
      font_([&] {
        const LOGFONTW font = LabelLogFont(language, scale_.dpi);
        return GdiObject<HFONT>(CreateFontIndirectW(&font));
      }()),
      linkFont_(Underlined(font_.Get())),
      places_(PlaceControls(language, scale_.dpi,
                            [this](const ControlEntry& label, std::string_view text) {
                              // Each label is measured in the font it is painted with, the
                              // underlined one for the link.
                              const SIZE size = TextSize(FontOf(label), text);
                              return TextExtent{size.cx, size.cy};
                            })),
      ok_(ButtonPictures::FromResources(GetModuleHandleW(nullptr))),
      cancel_(ButtonPictures::FromResources(GetModuleHandleW(nullptr))) {
  ScalePictures(pictures_, scale_.dpi);
}

SettingsDialog::~SettingsDialog() {
  // The form goes first, because destroying an owner window also destroys the windows it owns.
  Unload();
  if (owner_) DestroyWindow(owner_);
}

bool SettingsDialog::Open() {
  // Owned by a hidden window: an owned top-level window has no task bar button, and
  // unlike a tool window it keeps the ordinary caption with its minimise box.
  owner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  FormDesign design;
  design.className = kClassName;
  design.caption = std::string(kDialogCaption);
  design.style = kStyle;
  design.background = ToColorRef(Control(PicC).background);
  design.icon = pictures_.icon;
  // Created where the load sequence puts it, so that it never exists anywhere else.
  const DialogPlacement place = PlaceDialog(GetSystemMetrics(SM_CXSCREEN),
                                            GetSystemMetrics(SM_CYSCREEN), scale_, places_[PicC]);
  design.bounds = {place.pixels.left, place.pixels.top, place.pixels.left + place.pixels.width,
                   place.pixels.top + place.pixels.height};
  if (!Form::Load(design)) return false;
  // For a top-level window this sets the owner, not a parent. If the hidden window could not be
  // made, the dialog opens without an owner.
  if (owner_) SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
  if (pictures_.icon)
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(pictures_.icon));
  if (pictures_.smallIcon) {
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(pictures_.smallIcon));
  }
  // The controls must exist before the load sequence, which tiles the panel and sets the bars'
  // positions.
  CreateControls();
  RunLoadSequence();
  // The load sequence runs message handlers, so the window is checked again before it is shown. It
  // becomes visible only here, with its values already filled in.
  if (!Handle()) return false;
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  return true;
}

// Runs its own message loop until the form's window is gone. The handlers end it by unloading the
// form, and end_ keeps the reason.
DialogEnd SettingsDialog::RunModal() {
  MSG msg;
  while (Handle()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));  // for the outer loop, once the dialog is gone
      Unload();
      break;
    }
    if (got < 0) break;
    // The form sees a key before it is translated; a message it uses up is not dispatched to the
    // control.
    if (TranslateFormKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Neither button has set an end, so the dialog counts as closed by its close box. A quit message
  // is reported the same way.
  if (end_ == DialogEnd::Open) end_ = DialogEnd::CloseBox;
  return end_;
}

// Parents are made before their children: the form holds picC_, which holds the buttons and picB_,
// which holds the bars. Notifications go to the direct parent, so clicks arrive in PicCMessage and
// scrolling in PicBMessage.
void SettingsDialog::CreateControls() {
  auto placeAt = [this](ControlId id) { return ToRect(places_[id]); };
  const ControlEntry& c = Control(PicC);
  // The callbacks keep this, so the dialog must stay at one address while its boxes exist.
  picC_.Create(
      Handle(), placeAt(PicC), false, ToColorRef(c.background),
      {[this](HDC dc) { PaintWindowless(PicC, dc); },
       [this](UINT m, WPARAM w, LPARAM l, LRESULT& r) { return PicCMessage(m, w, l, r); }});
  const ControlEntry& b = Control(PicB);
  picB_.Create(
      picC_.Handle(), placeAt(PicB), b.border == Border::Sunken3D, ToColorRef(b.background),
      {[this](HDC dc) { PaintWindowless(PicB, dc); },
       [this](UINT m, WPARAM w, LPARAM l, LRESULT& r) { return PicBMessage(m, w, l, r); }});

  // The captions in the labels' font: in Japanese the control's own font in the labels' face.
  CaptionFont captionFont = CaptionFontFrom(font_.Get());
  // In Japanese only the name is taken over, and size and weight stay those of the default caption
  // font. In English the whole message font is used.
  if (language_ == Language::kJapanese) {
    captionFont = DefaultCaptionFont();
    captionFont.name = CaptionFontFrom(font_.Get()).name;
  }
  auto bag = [&](ControlId id) {
    PropertyBag stored;  // the dialog stores only these two for its buttons
    stored.Put("caption", std::string(TextIn(Control(id), language_)));
    stored.Put("font", std::make_shared<CaptionFont>(captionFont));
    return stored;
  };
  ok_.Create(picC_.Handle(), kOkId, bag(CmdOK), placeAt(CmdOK));
  cancel_.Create(picC_.Handle(), kCancelId, bag(CmdCan), placeAt(CmdCan));

  for (int i = 0; i < kBarCount; ++i) {
    const ControlEntry& bar = Control(BarControl(static_cast<Bar>(i)));
    const RECT r = placeAt(bar.id);
    // A tab stop: the bar also takes the focus when it is clicked, and then its keys.
    bars_[i] =
        CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ,
                        r.left, r.top, r.right - r.left, r.bottom - r.top, picB_.Handle(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstBarId + i)),
                        GetModuleHandleW(nullptr), nullptr);
    // The page is 0, so the thumb can reach the maximum itself; a page of n would stop it n - 1
    // short of that. The bar starts at its minimum until ShowValues sets the stored value.
    SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_POS | SIF_PAGE, bar.minimum, bar.maximum, 0, bar.minimum, 0};
    if (bars_[i]) SetScrollInfo(bars_[i], SB_CTL, &info, FALSE);
  }
  std::vector<HWND> tabOrder;
  for (ControlId id : DialogTabOrder()) {
    // A control whose window could not be made is left out of the tab order.
    if (HWND control = WindowOf(id)) tabOrder.push_back(control);
  }
  SetTabOrder(std::move(tabOrder));
}

// Labels and images are painted on their box and have no window of their own, so they give null.
HWND SettingsDialog::WindowOf(ControlId id) const {
  switch (id) {
    case PicC:
      return picC_.Handle();
    case PicB:
      return picB_.Handle();
    case CmdOK:
      return ok_.Handle();
    case CmdCan:
      return cancel_.Handle();
    default:
      for (int i = 0; i < kBarCount; ++i) {
        if (BarControl(static_cast<Bar>(i)) == id) return bars_[i];
      }
      return nullptr;
  }
}

void SettingsDialog::RunLoadSequence() {
  // Each step goes ahead whatever the one before achieved.
  const DialogPlacement place = PlaceDialog(GetSystemMetrics(SM_CXSCREEN),
                                            GetSystemMetrics(SM_CYSCREEN), scale_, places_[PicC]);
  SetWindowPos(Handle(), nullptr, place.pixels.left, place.pixels.top, place.pixels.width,
               place.pixels.height, SWP_NOZORDER | SWP_NOACTIVATE);  // Resize paints the gradient
  PrepareButtons(Handle(), true, true);
  TileBackdrop(picB_, pictures_.strip.Get());
  // From here on the dialog has values. Before this the bar labels show the placeholder, and
  // clicks on the panel, the bars and OK are ignored. ShowValues reads the model without a check,
  // so it must come after this.
  model_.emplace(settings_);
  ShowValues();
  SaveZoomOrigin(platform_);
  ZoomOpen(Handle(), platform_);
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

// Copies the model's state into the marks and the bars, then repaints the panel. The bar labels
// need no copy, as LabelText reads the model at each painting.
void SettingsDialog::ShowValues() {
  for (int i = 0; i < kToneCount; ++i) {
    marks_[At(ToneMarkControl(i))] = model_->ToneMark(i);
  }
  marks_[At(ImgFrame)] = model_->WireframeMark();
  for (int i = 0; i < kBarCount; ++i) {
    const auto bar = static_cast<Bar>(i);
    // SetScrollPos sends no WM_HSCROLL, so this does not come back through Scroll.
    if (bars_[i]) SetScrollPos(bars_[i], SB_CTL, model_->BarValue(bar), TRUE);
  }
  picB_.Refresh();
}

// A bar's label shows the model's current value; any other control shows its fixed text in the
// dialog's language.
std::string SettingsDialog::LabelText(ControlId id) const {
  for (int i = 0; i < kBarCount; ++i) {
    const auto bar = static_cast<Bar>(i);
    if (BarLabelControl(bar) == id) {
      return model_ ? model_->LabelText(bar) : std::string(kValuePlaceholder);
    }
  }
  return std::string(TextIn(Control(id), language_));
}

HFONT SettingsDialog::FontOf(const ControlEntry& control) const {
  return control.underline ? linkFont_.Get() : font_.Get();
}

// Painting and hit testing both use this rectangle, so a label's clickable area grows and shrinks
// with its text. A label at left 20 with text 35 pixels wide ends at 55, whatever width the layout
// gives it.
RECT SettingsDialog::Bounds(ControlId id) const {
  const ControlEntry& control = Control(id);
  RECT r = ToRect(places_[id]);
  if (control.kind != ControlKind::Label) return r;
  // Labels size themselves to their text from their left edge.
  const SIZE extent = TextSize(FontOf(control), LabelText(id));
  r.right = r.left + extent.cx;
  r.bottom = r.top + extent.cy;
  return r;
}

// Draws the labels and images of one box in table order, so a later control lies over an earlier
// one.
void SettingsDialog::PaintWindowless(ControlId box, HDC dc) const {
  SetBkMode(dc, TRANSPARENT);
  for (const ControlEntry& control : DialogControls()) {
    if (control.parent != box || !control.visible) continue;
    if (control.kind == ControlKind::Image) {
      const Mark mark = marks_[At(control.id)];
      HBITMAP picture = mark == Mark::On    ? pictures_.markOn.Get()
                        : mark == Mark::Off ? pictures_.markOff.Get()
                                            : nullptr;
      // A mark that is neither on nor off, or whose picture is missing, leaves the backdrop
      // showing.
      if (!picture) continue;
      const RECT r = Bounds(control.id);
      MemoryDC source(dc);
      SelectScope select(source.Get(), picture);
      // BitBlt copies pixel for pixel, which is why ScalePictures has to bring the pictures to the
      // controls' size beforehand.
      BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source.Get(), 0, 0, SRCCOPY);
    } else if (control.kind == ControlKind::Label) {
      RECT r = Bounds(control.id);
      const std::wstring text = Widen(LabelText(control.id));
      SelectScope font(dc, FontOf(control));
      SetTextColor(dc, control.textColour == TextColour::White ? RGB(255, 255, 255)
                                                               : GetSysColor(COLOR_BTNTEXT));
      // DT_NOPREFIX draws an ampersand as a character. TextSize counts it as one too, so the
      // measured width stays right.
      DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
  }
}

// Takes a point in the box's client coordinates and applies the same parent and visibility tests
// as painting. Where two controls overlap, the first in the table wins.
std::optional<ControlId> SettingsDialog::HitTest(ControlId box, POINT point) const {
  for (const ControlEntry& control : DialogControls()) {
    if (control.parent != box || !control.visible) continue;
    if (control.kind != ControlKind::Label && control.kind != ControlKind::Image) continue;
    const RECT r = Bounds(control.id);
    if (PtInRect(&r, point)) return control.id;
  }
  return std::nullopt;
}

void SettingsDialog::OnResize() {
  // Every Resize draws the same rows again, also when the minimised dialog comes back.
  PaintGradient(picC_);
}

void SettingsDialog::OnUnload() { ZoomClose(Handle(), platform_); }

// Escape is the settings dialog's Cancel, wherever the focus is. Enter has no meaning
// here: a stray Enter must not write the file.
bool SettingsDialog::OnCancelKey() {
  ClickCancel();
  return true;
}

// WM_SETCURSOR carries no position, so the pointer is asked for directly. If any call fails, the
// pointer counts as off the link.
bool SettingsDialog::PointerOverLink() const {
  POINT p{};
  if (!picC_.Handle() || !GetCursorPos(&p) || !ScreenToClient(picC_.Handle(), &p)) return false;
  return HitTest(PicC, p) == LblURL;
}

// Returning true means the message is dealt with and result is its answer; false leaves it to the
// box's own handling.
bool SettingsDialog::PicCMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return false;
      if (LOWORD(wParam) == kOkId) ClickOk();
      if (LOWORD(wParam) == kCancelId) ClickCancel();
      return true;
    case WM_GETFONT:
      // The buttons ask for this font through AmbientFont, which sends WM_GETFONT to their parent.
      result = reinterpret_cast<LRESULT>(font_.Get());
      return true;
    case WM_SETCURSOR:
      // Over anything but the client area the system chooses the cursor.
      if (LOWORD(lParam) != HTCLIENT) return false;
      SetCursor(waiting_            ? LoadCursorW(nullptr, IDC_WAIT)
                : PointerOverLink() ? pictures_.hand
                                    : LoadCursorW(nullptr, IDC_ARROW));
      result = TRUE;
      return true;
    case WM_LBUTTONDOWN:
      linkPressed_ = HitTest(PicC, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == LblURL;
      // With the capture the release arrives here even when the pointer has left the box. The link
      // opens only if both press and release hit it, so dragging off it calls the click off.
      if (linkPressed_) SetCapture(picC_.Handle());
      return true;
    case WM_LBUTTONUP: {
      // Cleared whatever the release hits, so one press can open the page at most once.
      const bool wasPressed = std::exchange(linkPressed_, false);
      if (GetCapture() == picC_.Handle()) ReleaseCapture();
      if (wasPressed && HitTest(PicC, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == LblURL) {
        OpenHomePage();
      }
      return true;
    }
    default:
      return false;
  }
}

bool SettingsDialog::PicBMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      PanelMouseDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return true;
    case WM_HSCROLL:
      // The bar's window is in lParam and the scroll code in the low word. The high word holds
      // just 16 bits of the position, so Scroll asks the bar for it instead.
      Scroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return true;
    default:
      return false;
  }
}

void SettingsDialog::PanelMouseDown(POINT point) {
  const std::optional<ControlId> hit = HitTest(PicB, point);
  // Nothing is redrawn when the click hits no control or the model reports no effect.
  if (!hit || !model_ || !model_->MouseDown(*hit)) return;
  if (*hit == ImgFrame || *hit == LblFrame) {
    marks_[At(ImgFrame)] = model_->WireframeMark();
  } else {
    // A click on one tone can change the mark of another, so all of them are read again.
    for (int i = 0; i < kToneCount; ++i) {
      marks_[At(ToneMarkControl(i))] = model_->ToneMark(i);
    }
  }
  picB_.Refresh();
}

// Works out the new value from the bar's state and the scroll code, then updates the bar, the
// model and the panel, whose label shows the value.
void SettingsDialog::Scroll(HWND barWindow, int code) {
  const std::optional<Bar> bar = BarOfId(GetDlgCtrlID(barWindow));
  if (!bar || !model_) return;
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(barWindow, SB_CTL, &info)) return;
  int value = info.nPos;
  switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT:  // the trough steps by 1 like the arrows
      value -= 1;
      break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
      value += 1;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The bar doesn't move its own thumb during a drag: nPos is still the old value and
      // nTrackPos is where the user holds it.
      value = info.nTrackPos;
      break;
    case SB_LEFT:
      value = info.nMin;
      break;
    case SB_RIGHT:
      value = info.nMax;
      break;
    default:
      // Other codes, such as the SB_ENDSCROLL that closes each action, change nothing.
      return;
  }
  // Stepping right from the maximum, say from 10 to 11 in a range up to 10, comes back to 10. It
  // then equals the old position and ends at the next check.
  value = value < info.nMin ? info.nMin : value > info.nMax ? info.nMax : value;
  // Change comes only when the value moves; Scroll comes with every move of the thumb.
  if (value == info.nPos && code != SB_THUMBTRACK) return;
  SetScrollPos(barWindow, SB_CTL, value, TRUE);
  // Must follow SetScrollPos, because it reads the thumb's place from the bar.
  KeepCaretOnThumb(barWindow);
  model_->MoveBar(*bar, value);
  picB_.Refresh();
}

void SettingsDialog::ClickOk() {
  if (end_ != DialogEnd::Open || !model_) return;
  // Set before anything is written. The message box below runs a message loop of its own, and this
  // keeps a second click or Escape from saving or cancelling again meanwhile.
  end_ = DialogEnd::Ok;
  if (const SaveFailure failure = WriteOkEntries(*model_, file_, store_);
      failure != SaveFailure::kNone) {
    // The one failure the user must hear of: otherwise the choices vanish without a word.
    DebugNote("purunimo: the settings file could not be written");
    const bool japanese = language_ == Language::kJapanese;
    // The file's path is appended directly to the message text.
    platform_.ShowMessage(Handle(), Widen(SaveFailureText(failure, japanese)) + file_.wstring(),
                          Widen(kDialogCaption), MB_OK | MB_ICONWARNING);
  }
  // The dialog closes after a failed save too, and end_ stays Ok.
  Unload();
}

void SettingsDialog::ClickCancel() {
  if (end_ != DialogEnd::Open) return;
  // The model's choices are not passed to WriteOkEntries, so the file keeps what it had.
  end_ = DialogEnd::Cancel;
  Unload();
}

void SettingsDialog::OpenHomePage() {
  // While this is set, PicCMessage answers WM_SETCURSOR with the wait cursor, so messages handled
  // during the open can't bring the arrow back.
  waiting_ = true;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // The text shown on the label is itself what is opened, so the two can't differ.
  platform_.OpenDocument(Handle(), Widen(LabelText(LblURL)));
  waiting_ = false;
  // Set by hand, since WM_SETCURSOR may not come until the mouse moves, and the wait cursor would
  // stay until then.
  SetCursor(PointerOverLink() ? pictures_.hand : LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace purunimo
