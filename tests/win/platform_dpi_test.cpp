// SPDX-License-Identifier: MIT
// The DPI awareness calls for each mode on systems of each age, through stand-ins for the
// system's functions; and which of them Wine's own DLLs offer.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/dpi_awareness_win32.h"

namespace purunimo::testing {
namespace {

using Calls = std::vector<std::string>;

// How the stand-ins answer.
struct Answers {
  // FALSE makes SetContext refuse and leave contextError behind; with TRUE the last error is not
  // touched.
  BOOL contextAnswer;
  DWORD contextError;  // the last error of a refusal
  // S_OK settles the mode, E_ACCESSDENIED is expected to end as kAlreadyChosen, and E_INVALIDARG
  // sends the code on to aware().
  HRESULT shcoreAnswer;
  BOOL awareAnswer;
};

// One case's scripted answers and the calls made during it, in order. Each case builds its own, so
// no calls carry over to the next.
struct System {
  Answers answers;
  Calls calls;
};
System* current = nullptr;

// The context handles are small negative numbers in pointer form. The signed conversion records
// them as "context(-4)"; an unsigned one would give a huge number.
BOOL WINAPI SetContext(HANDLE context) {
  current->calls.push_back("context(" + std::to_string(reinterpret_cast<intptr_t>(context)) + ")");
  // The error code decides what follows a refusal: ERROR_ACCESS_DENIED ends as kAlreadyChosen,
  // ERROR_INVALID_PARAMETER lets the next means be tried.
  if (!current->answers.contextAnswer) SetLastError(current->answers.contextError);
  return current->answers.contextAnswer;
}
HRESULT WINAPI SetShcore(int awareness) {
  current->calls.push_back("shcore(" + std::to_string(awareness) + ")");
  return current->answers.shcoreAnswer;
}
BOOL WINAPI SetAware() {
  current->calls.push_back("aware()");
  return current->answers.awareAnswer;
}

// Bits that say which functions a case's system has: kShcore | kAware is 6, a system without the
// context call, and 0 has none of them.
enum Have { kContext = 1, kShcore = 2, kAware = 4, kAll = 7 };

// Each row gives the wanted mode, the functions present and their answers, then the exact calls
// and the result these must lead to.
TEST(StartupDpi, NewestMeansFirstThenTheFallbacks) {
  struct Case {
    const char* name;
    DpiAwareness wanted;
    int have;
    Answers answers;
    Calls calls;
    DpiResult result;
  };
  const Answers yes{TRUE, 0, S_OK, TRUE};
  const Answers rejectsContext{FALSE, ERROR_INVALID_PARAMETER, S_OK, TRUE};  // unknown context
  // The later answers would also be reached if the code went on after the first refusal, so the
  // single expected call shows that it stops there.
  const Answers chosenBefore{FALSE, ERROR_ACCESS_DENIED, E_ACCESSDENIED, TRUE};
  const Case cases[] = {
      {"per monitor, Windows 10",
       DpiAwareness::kPerMonitor,
       kAll,
       yes,
       {"context(-4)"},
       DpiResult::kPerMonitorV2},
      {"per monitor, version 2 unknown",
       DpiAwareness::kPerMonitor,
       kAll,
       rejectsContext,
       {"context(-4)", "shcore(2)"},
       DpiResult::kPerMonitor},
      {"per monitor, Windows 8.1",
       DpiAwareness::kPerMonitor,
       kShcore | kAware,
       yes,
       {"shcore(2)"},
       DpiResult::kPerMonitor},
      {"per monitor, Windows 7",
       DpiAwareness::kPerMonitor,
       kAware,
       yes,
       {"aware()"},
       DpiResult::kSystemAware},
      {"per monitor, shcore refuses",
       DpiAwareness::kPerMonitor,
       kShcore | kAware,
       {TRUE, 0, E_INVALIDARG, TRUE},
       {"shcore(2)", "aware()"},
       DpiResult::kSystemAware},
      {"per monitor, nothing works",
       DpiAwareness::kPerMonitor,
       kAll,
       {FALSE, ERROR_INVALID_PARAMETER, E_INVALIDARG, FALSE},
       {"context(-4)", "shcore(2)", "aware()"},
       DpiResult::kUnchanged},
      {"per monitor, Windows XP", DpiAwareness::kPerMonitor, 0, yes, {}, DpiResult::kUnchanged},
      // Chosen before the program asked (its compatibility settings, say): left as it is.
      {"per monitor, chosen before",
       DpiAwareness::kPerMonitor,
       kAll,
       chosenBefore,
       {"context(-4)"},
       DpiResult::kAlreadyChosen},
      {"per monitor, chosen before, as Wine 8 answers",
       DpiAwareness::kPerMonitor,
       kAll,
       {FALSE, ERROR_INVALID_PARAMETER, E_ACCESSDENIED, TRUE},
       {"context(-4)", "shcore(2)"},
       DpiResult::kAlreadyChosen},
      {"dialog, Windows 10",
       DpiAwareness::kSystemScaled,
       kAll,
       yes,
       {"context(-5)"},
       DpiResult::kGdiScaled},
      // Unaware is what a process without a manifest is; the older means would make it aware.
      {"dialog, GDI scaling unknown",
       DpiAwareness::kSystemScaled,
       kAll,
       rejectsContext,
       {"context(-5)"},
       DpiResult::kUnchanged},
      {"dialog, Windows 8.1",
       DpiAwareness::kSystemScaled,
       kShcore | kAware,
       yes,
       {},
       DpiResult::kUnchanged},
      {"dialog, chosen before",
       DpiAwareness::kSystemScaled,
       kAll,
       chosenBefore,
       {"context(-5)"},
       DpiResult::kAlreadyChosen},
      {"nothing shown", DpiAwareness::kUnchanged, kAll, yes, {}, DpiResult::kUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    System system{c.answers, {}};
    current = &system;
    DpiFunctions functions;
    // A function the case lacks is left as DpiFunctions constructs it, which is how
    // ApplyDpiAwareness sees an older system.
    if (c.have & kContext) functions.setProcessDpiAwarenessContext = &SetContext;
    if (c.have & kShcore) functions.setProcessDpiAwareness = &SetShcore;
    if (c.have & kAware) functions.setProcessDpiAware = &SetAware;
    EXPECT_EQ(ApplyDpiAwareness(c.wanted, functions), c.result);
    // The result alone would not show a needless extra call or a wrong order.
    EXPECT_EQ(system.calls, c.calls);
    // system ends with this iteration, so the pointer must not outlive it.
    current = nullptr;
  }
}

TEST(StartupDpi, WineOffersAllThree) {
  // Looked up by name at run time: a name misspelt would pass unnoticed as an old system.
  const DpiFunctions functions = LoadDpiFunctions();
  // The pointers are only compared, not called, so the test process keeps its own DPI awareness.
  EXPECT_NE(functions.setProcessDpiAwarenessContext, nullptr);
  EXPECT_NE(functions.setProcessDpiAwareness, nullptr);
  EXPECT_NE(functions.setProcessDpiAware, nullptr);
}

}  // namespace
}  // namespace purunimo::testing
