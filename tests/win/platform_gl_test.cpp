// SPDX-License-Identifier: MIT
// The GL entry points bound to the system folder's OpenGL and GLU, and what the saver does
// when either library or one of its functions is missing.
#include "platform/win32/gl/system_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <string>

#include "platform/win32/gl/system_library.h"
#include "saver/saver_window_win32.h"
#include "saver_recording.h"
#include "settings/setting_facts.h"
#include "settings/settings.h"

namespace purunimo::testing {
namespace {

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = wchar_t(std::towlower(c));
  return text;
}

// The file of the module that holds this code address, lower case.
std::wstring ModuleFileOf(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module)) {
    return L"";
  }
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  return Lower(path);
}

std::wstring SystemFolderFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return Lower(std::wstring(folder) + L"\\" + name);
}

// The address a call through the GL headers' import goes to right now.
template <class F>
const void* Target(F* function) {
  return reinterpret_cast<const void*>(function);
}

class SystemGl : public OwnDesktopTest {
 protected:
  // Every test leaves the system's libraries bound, as the program has them.
  void TearDown() override {
    ASSERT_TRUE(BindOpenGl(LoadSystemLibrary(L"opengl32.dll"), LoadSystemLibrary(L"glu32.dll")));
    EXPECT_TRUE(SystemOpenGlReady());
  }
};

TEST_F(SystemGl, EntryPointsAreTheSystemFoldersOwn) {
  ASSERT_TRUE(SystemOpenGlReady());
  EXPECT_EQ(ModuleFileOf(Target(&glClear)), SystemFolderFile(L"opengl32.dll"));
  EXPECT_EQ(ModuleFileOf(Target(&wglCreateContext)), SystemFolderFile(L"opengl32.dll"));
  // GLU's header declares plain functions, which the program defines itself; the library
  // they call into is the one loaded.
  wchar_t glu[MAX_PATH] = {};
  GetModuleFileNameW(GetModuleHandleW(L"glu32.dll"), glu, MAX_PATH);
  EXPECT_EQ(Lower(glu), SystemFolderFile(L"glu32.dll"));
  EXPECT_EQ(LoadSystemLibrary(L"purunimo-no-such-library.dll"), nullptr);
}

TEST_F(SystemGl, AMissingLibraryOrFunctionLeavesOnlyTheBackground) {
  ASSERT_TRUE(SystemOpenGlReady());  // the program's own binding comes first
  const HMODULE openGl = LoadSystemLibrary(L"opengl32.dll");
  const HMODULE glu = LoadSystemLibrary(L"glu32.dll");
  ASSERT_TRUE(openGl && glu);
  // The system's own answer, whatever the entry points are bound to.
  const auto currentContext = LibraryFunction<HGLRC(WINAPI*)()>(openGl, "wglGetCurrentContext");
  ASSERT_TRUE(currentContext);
  struct Case {
    const char* name;
    HMODULE openGl, glu;
  };
  // OPENGL32 has no gluPerspective: one function missing unbinds all of them.
  const Case cases[] = {{"no OpenGL", nullptr, glu},
                        {"no GLU", openGl, nullptr},
                        {"GLU without gluPerspective", openGl, openGl}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(BindOpenGl(c.openGl, c.glu));
    EXPECT_NE(ModuleFileOf(Target(&glClear)), SystemFolderFile(L"opengl32.dll"));
    GLint viewport[4] = {7, 7, 7, 7};
    glGetIntegerv(GL_VIEWPORT, viewport);  // a stand-in writes nothing
    EXPECT_EQ(viewport[0], 7);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);

    Settings settings = kDefaultSettings;
    settings.ColorTone = 2;
    settings.GridSize = 8;
    RecordingSystem system;
    HGLRC context = reinterpret_cast<HGLRC>(1);  // not yet asked
    int32_t time = 0;
    COLORREF back = 0;
    WithSaver(settings, system, [&](SaverWindow& saver) {
      context = currentContext();
      time = saver.Session().Time();
      back = saver.BackColor();
    });
    EXPECT_EQ(context, nullptr);  // no rendering context while the frames run
    for (const std::string& call : system.calls) EXPECT_NE(call, "ChoosePixelFormat");
    EXPECT_GT(time, 0);  // the loop ran and the saver ended on its key as always
    EXPECT_EQ(back, RGB(0, 0, 255));
  }
}

}  // namespace
}  // namespace purunimo::testing
