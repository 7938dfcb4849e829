// SPDX-License-Identifier: MIT
// The start-up decision: which window an argument string opens, and the preview handle.
#include "start_mode/start_mode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace purunimo {
namespace {

struct DecisionCase {
  const wchar_t* arguments;
  StartMode mode;
  bool readSettings;
  bool announceSaver;
};

TEST(StartupDecision, ArgumentShapes) {
  const DecisionCase cases[] = {
      {L"", StartMode::kSaver, true, false},
      {L"/s", StartMode::kSaver, true, true},
      {L"/S", StartMode::kSaver, true, true},
      {L"-s", StartMode::kSaver, true, true},
      {L"xs", StartMode::kSaver, true, true},
      {L"/s 1234 more", StartMode::kSaver, true, true},
      {L"/c", StartMode::kConfigure, true, false},
      {L"/C", StartMode::kConfigure, true, false},
      {L"/c:4711", StartMode::kConfigure, true, false},
      {L"-c", StartMode::kConfigure, true, false},
      {L"/p 1234", StartMode::kPreview, false, false},
      {L"/P 1234", StartMode::kPreview, false, false},
      {L"/p:1234", StartMode::kPreview, false, false},
      {L"/p", StartMode::kPreview, false, false},
      {L"/a 1234", StartMode::kRefuse, true, false},
      {L"/", StartMode::kRefuse, true, false},
      {L"s", StartMode::kRefuse, true, false},
      {L" /s", StartMode::kRefuse, true, false},  // the second character is the switch sign
      {L"/\u00df", StartMode::kRefuse, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "arguments [" << c.arguments << "]");
    const StartDecision d = DecideStart(c.arguments);
    EXPECT_EQ(d.mode, c.mode);
    EXPECT_EQ(d.readSettings, c.readSettings);
    EXPECT_EQ(d.announceSaver, c.announceSaver);
  }
}

TEST(StartupDecision, PreviewHandles) {
  struct HandleCase {
    const wchar_t* arguments;
    std::optional<uint32_t> handle;
  };
  const HandleCase cases[] = {
      {L"/p 1234", 1234u},
      {L"/P 1234", 1234u},
      {L"/p:1234", 1234u},
      {L"/p    1234", 1234u},  // leading blanks skipped
      {L"/p \t42 tail", 42u},  // digits end at the first non-digit
      {L"/p 12ab", 12u},
      {L"/p 0", 0u},
      {L"/p 4294967295", 0xFFFFFFFFu},  // the full unsigned range of a 32-bit handle
      {L"/p -1", 0xFFFFFFFFu},          // same bits, as a sign-extended handle value
      {L"/p -2147483648", 0x80000000u},
      {L"/p 12.5", 12u},  // a fraction is rounded, ties to even
      {L"/p 13.5", 14u},
      {L"/p 12.51", 13u},
      {L"/p 12.4999", 12u},
      {L"/p", std::nullopt},
      {L"/p ", std::nullopt},
      {L"/p garbage", std::nullopt},
      {L"/p -", std::nullopt},
      {L"/p 4294967296", std::nullopt},  // does not fit in 32 bits
      {L"/p -2147483649", std::nullopt},
      {L"/p 99999999999999999999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "arguments [" << c.arguments << "]");
    EXPECT_EQ(ParsePreviewHandle(c.arguments), c.handle);
    EXPECT_EQ(DecideStart(c.arguments).previewHandle, c.handle.value_or(0));
  }
}

TEST(StartupDecision, ArgumentStringDropsProgramPath) {
  EXPECT_EQ(ArgumentString(L"purunimo.scr /s"), L"/s");
  EXPECT_EQ(ArgumentString(L"\"C:\\Program Files\\purunimo.scr\"   /p 1234"), L"/p 1234");
  EXPECT_EQ(ArgumentString(L"\"C:\\a b\\purunimo.scr\""), L"");
  EXPECT_EQ(ArgumentString(L"C:\\purunimo.scr"), L"");
  EXPECT_EQ(ArgumentString(L"\"unterminated /s"), L"");
  EXPECT_EQ(ArgumentString(L""), L"");
}

TEST(StartupDecision, DpiAwarenessPerMode) {
  // The saver and the preview draw real pixels; the dialog is scaled by the system; a start
  // that shows nothing changes nothing.
  struct Case {
    const wchar_t* arguments;
    DpiAwareness wanted;
  };
  const Case cases[] = {
      {L"", DpiAwareness::kPerMonitor},        {L"/s", DpiAwareness::kPerMonitor},
      {L"/p 1234", DpiAwareness::kPerMonitor}, {L"/p", DpiAwareness::kPerMonitor},
      {L"/c", DpiAwareness::kSystemScaled},    {L"/c:4711", DpiAwareness::kSystemScaled},
      {L"/a 1234", DpiAwareness::kUnchanged},  {L"x", DpiAwareness::kUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arguments [" << c.arguments << "]");
    EXPECT_EQ(WantedDpiAwareness(DecideStart(c.arguments).mode), c.wanted);
  }
}

}  // namespace
}  // namespace purunimo
