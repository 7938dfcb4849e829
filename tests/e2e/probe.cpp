// SPDX-License-Identifier: MIT
// Test helper: reads and sets the platform state that another process can see (the
// screen-saver flags, windows found by caption, a window's links, geometry and keyboard
// focus, the monitors, whether its texts fit) and prints it as key=value words, one window
// or monitor per line, for the harness to parse.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>

namespace {

// Captions are named by alias so that no Japanese text has to cross the command line.
const wchar_t* Caption(const wchar_t* alias) {
  if (std::wcscmp(alias, L"main") == 0) return L"Purunimo_Main";
  if (std::wcscmp(alias, L"preview") == 0) return L"Preview Window";
  if (std::wcscmp(alias, L"dialog") == 0) return L"ぷるにもの設定";
  return alias;
}

unsigned long HandleNumber(HWND hwnd) {
  return static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd));
}

HWND HandleFrom(const wchar_t* text) {
  return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::wcstoul(text, nullptr, 10)));
}

// Titles and classes may hold any character; keep the words separable.
std::string Ascii(const wchar_t* text) {
  std::string out;
  for (; *text != 0; ++text) out += (*text > 32 && *text < 127) ? static_cast<char>(*text) : '_';
  return out.empty() ? "-" : out;
}

void PrintWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    std::printf("hwnd=%lu exists=0\n", HandleNumber(hwnd));
    return;
  }
  RECT outer{}, client{};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  wchar_t title[256] = L"", cls[256] = L"";
  InternalGetWindowText(hwnd, title, 256);  // sends no message to a busy window
  GetClassNameW(hwnd, cls, 256);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HWND parent = GetAncestor(hwnd, GA_PARENT);
  if (parent == GetDesktopWindow()) parent = nullptr;  // top-level: report no parent
  std::printf(
      "hwnd=%lu exists=1 parent=%lu id=%d style=%lu exstyle=%lu visible=%d left=%ld top=%ld "
      "right=%ld bottom=%ld client_left=%ld client_top=%ld client_w=%ld client_h=%ld pid=%lu "
      "title=%s class=%s\n",
      HandleNumber(hwnd), HandleNumber(parent), parent ? GetDlgCtrlID(hwnd) : 0,
      static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_STYLE)),
      static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_EXSTYLE)), IsWindowVisible(hwnd) ? 1 : 0,
      outer.left, outer.top, outer.right, outer.bottom, origin.x, origin.y, client.right,
      client.bottom, pid, Ascii(title).c_str(), Ascii(cls).c_str());
}

BOOL CALLBACK PrintChild(HWND hwnd, LPARAM) {
  PrintWindow(hwnd);
  return TRUE;
}

int Flags() {
  BOOL running = FALSE, active = FALSE;
  SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
  SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  std::printf("running=%d active=%d\n", running ? 1 : 0, active ? 1 : 0);
  return 0;
}

DWORD WINAPI AwaitStop(void* event) {
  char line[16];
  std::fgets(line, sizeof line, stdin);
  SetEvent(static_cast<HANDLE>(event));
  return 0;
}

struct CaptionCount {
  const wchar_t* caption;
  int count;
};

BOOL CALLBACK CountCaption(HWND hwnd, LPARAM param) {
  auto* wanted = reinterpret_cast<CaptionCount*>(param);
  wchar_t title[256] = L"";
  InternalGetWindowText(hwnd, title, 256);  // sends no message to a busy window
  if (std::wcscmp(title, wanted->caption) == 0) ++wanted->count;
  return TRUE;
}

// Top-level windows with this caption: a second instance would make it more than one.
int CountWindows(const wchar_t* caption) {
  CaptionCount wanted{caption, 0};
  EnumWindows(CountCaption, reinterpret_cast<LPARAM>(&wanted));
  return wanted.count;
}

// Polls for windows with the given captions until stdin closes or says "stop", so that a
// window that exists for only a moment is still seen; reports the most seen at once.
int Watch(int count, wchar_t** aliases) {
  std::printf("ready\n");
  std::fflush(stdout);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(CreateThread(nullptr, 0, AwaitStop, done, 0, nullptr));
  int most[16] = {};
  count = count > 16 ? 16 : count;
  do {
    for (int i = 0; i < count; ++i) {
      int now = CountWindows(Caption(aliases[i]));
      if (now > most[i]) most[i] = now;
    }
  } while (WaitForSingleObject(done, 2) == WAIT_TIMEOUT);
  for (int i = 0; i < count; ++i) std::printf("%ls=%d\n", aliases[i], most[i]);
  return 0;
}

// The window with the keyboard focus in the thread that owns hwnd, in any process.
int PrintFocus(HWND hwnd) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
  if (thread == 0 || !GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) {
    std::printf("hwnd=0 exists=0\n");
  } else {
    PrintWindow(info.hwndFocus);
  }
  return 0;
}

// How many characters of the dialog's caption the system's caption and message fonts lack
// (Wine's own fonts lack them all, and the title bar and message boxes then show boxes).
int UiFonts() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 1;
  const wchar_t* text = Caption(L"dialog");
  const int length = static_cast<int>(std::wcslen(text));
  HDC dc = GetDC(nullptr);
  for (auto [name, font] : {std::pair{"caption", &metrics.lfCaptionFont},
                            std::pair{"message", &metrics.lfMessageFont}}) {
    HFONT handle = CreateFontIndirectW(font);
    HGDIOBJ old = SelectObject(dc, handle);
    WORD glyphs[32] = {};
    GetGlyphIndicesW(dc, text, length, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
    int missing = 0;
    for (int i = 0; i < length; ++i) missing += glyphs[i] == 0xFFFF ? 1 : 0;
    std::printf("font=%s face=%s missing=%d\n", name, Ascii(font->lfFaceName).c_str(), missing);
    SelectObject(dc, old);
    DeleteObject(handle);
  }
  ReleaseDC(nullptr, dc);
  return 0;
}

// Planted as the system's control.exe by the installer cases: writes the command line it
// was started with to "<its own path>.args" (UTF-16) and ends.
bool RecordedAsControlPanel() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring self(path, length);
  const std::wstring name = L"\\control.exe";
  if (self.size() < name.size() ||
      _wcsicmp(self.c_str() + self.size() - name.size(), name.c_str()) != 0) {
    return false;
  }
  HANDLE file = CreateFileW((self + L".args").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const wchar_t* line = GetCommandLineW();
    DWORD written = 0;
    WriteFile(file, line, DWORD(std::wcslen(line) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
  }
  return true;
}

// What the text-fit hook (text_fit.cpp) sends back from the program it measured.
std::wstring fitReport;

LRESULT CALLBACK ReceiveFit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcW(hwnd, message, wParam, lParam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  fitReport.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
  return TRUE;
}

// Whether the texts of another program's window fit their controls, measured inside that
// program by the hook library (of the program's bitness) loaded there.
int Fit(HWND target, const wchar_t* library) {
  HMODULE module = LoadLibraryW(library);
  const auto hook = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "TextFitHook")));
  WNDCLASSW type{};
  type.lpfnWndProc = ReceiveFit;
  type.lpszClassName = L"Purunimo_FitReport";
  RegisterClassW(&type);
  HWND receiver = CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
  const DWORD thread = GetWindowThreadProcessId(target, nullptr);
  HHOOK hooked =
      hook && receiver && thread ? SetWindowsHookExW(WH_GETMESSAGE, hook, module, thread) : nullptr;
  if (!hooked) {
    std::printf("error=no_hook\n");
    return 1;
  }
  PostMessageW(target, RegisterWindowMessageW(L"purunimo-text-fit"),
               reinterpret_cast<WPARAM>(receiver), 0);
  const DWORD until = GetTickCount() + 10000;
  MSG msg;
  while (fitReport.empty() && GetTickCount() < until) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  UnhookWindowsHookEx(hooked);
  std::printf("%ls", fitReport.c_str());
  return fitReport.empty() ? 1 : 0;
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  std::printf("left=%ld top=%ld right=%ld bottom=%ld primary=%d\n", r.left, r.top, r.right,
              r.bottom, (info.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0);
  return TRUE;
}

int Usage() {
  std::fprintf(stderr,
               "usage: e2e_probe flags | set-running 0|1 | set-active 0|1 | find CAPTION |\n"
               "       find-class CLASS | activate HWND | dpi |\n"
               "       count CAPTION | window HWND | children HWND | close HWND | codepage |\n"
               "       focus HWND | ui-fonts | monitors | load PATH | fit HWND HOOK_DLL |\n"
               "       watch CAPTION...\n"
               "CAPTION: main, preview, dialog or a literal caption\n");
  return 2;
}

}  // namespace

int main() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  if (RecordedAsControlPanel()) return 0;
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) return Usage();
  std::wstring command = argv[1];
  int result = 0;
  if (command == L"flags") {
    result = Flags();
  } else if ((command == L"set-running" || command == L"set-active") && argc == 3) {
    UINT action = command == L"set-running" ? SPI_SETSCREENSAVERRUNNING : SPI_SETSCREENSAVEACTIVE;
    SystemParametersInfoW(action, std::wcstoul(argv[2], nullptr, 10), nullptr, 0);
    result = Flags();
  } else if ((command == L"find" || command == L"find-class") && argc == 3) {
    HWND hwnd =
        command == L"find" ? FindWindowW(nullptr, Caption(argv[2])) : FindWindowW(argv[2], nullptr);
    if (hwnd == nullptr) {
      std::printf("hwnd=0 exists=0\n");
    } else {
      PrintWindow(hwnd);
    }
  } else if (command == L"count" && argc == 3) {
    std::printf("count=%d\n", CountWindows(Caption(argv[2])));
  } else if (command == L"window" && argc == 3) {
    PrintWindow(HandleFrom(argv[2]));
  } else if (command == L"activate" && argc == 3) {
    std::printf("activated=%d\n", SetForegroundWindow(HandleFrom(argv[2])) ? 1 : 0);
  } else if (command == L"dpi") {
    // The scale this process was given, as the system's device context reports it.
    HDC screen = GetDC(nullptr);
    std::printf("logpixels=%d\n", GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
  } else if (command == L"monitors") {
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
  } else if (command == L"ui-fonts") {
    result = UiFonts();
  } else if (command == L"codepage") {
    std::printf("acp=%u\n", GetACP());
  } else if (command == L"close" && argc == 3) {
    // What the close box sends.
    std::printf("posted=%d\n", PostMessageW(HandleFrom(argv[2]), WM_CLOSE, 0, 0) ? 1 : 0);
  } else if (command == L"focus" && argc == 3) {
    result = PrintFocus(HandleFrom(argv[2]));
  } else if (command == L"children" && argc == 3) {
    EnumChildWindows(HandleFrom(argv[2]), PrintChild, 0);
  } else if (command == L"load" && argc == 3) {
    // A library by its path, as a program that imports it would load it.
    std::printf("loaded=%d\n", LoadLibraryW(argv[2]) ? 1 : 0);
  } else if (command == L"fit" && argc == 4) {
    result = Fit(HandleFrom(argv[2]), argv[3]);
  } else if (command == L"watch" && argc >= 3) {
    result = Watch(argc - 2, argv + 2);
  } else {
    result = Usage();
  }
  std::fflush(stdout);
  LocalFree(argv);
  return result;
}
