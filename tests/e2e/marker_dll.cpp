// SPDX-License-Identifier: MIT
// A library that announces its own loading: planted beside the saver under the names of
// the libraries the saver draws with, it writes "<its own path>.loaded" when any process
// loads it. It exports the functions the saver once imported from those libraries, so an
// import of them would really bind to it.
// As GDI32's own sources: its functions declared as defined here rather than imported.
#define _GDI32_
#include <windows.h>

#include <string>

extern "C" {
__declspec(dllexport) void __stdcall gluPerspective(double, double, double, double) {}
__declspec(dllexport) BOOL WINAPI GradientFill(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG) {
  return FALSE;
}
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  const std::wstring marker = std::wstring(path, length) + L".loaded";
  HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    // Which program loaded it.
    wchar_t program[MAX_PATH] = {};
    const DWORD programLength = GetModuleFileNameW(nullptr, program, MAX_PATH);
    DWORD written = 0;
    WriteFile(file, program, programLength * sizeof(wchar_t), &written, nullptr);
    CloseHandle(file);
  }
  return TRUE;
}
