// SPDX-License-Identifier: MIT
// The could-not-save box's text: every cause told apart in both languages, and the English
// text plain ASCII, so that a message font without Japanese glyphs still shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "dialog_model/save_failure_text.h"

namespace purunimo {
namespace {

TEST(SaveFailureText, NamesEachCauseInEitherLanguage) {
  const SaveFailure causes[] = {SaveFailure::kInUse, SaveFailure::kReadOnly, SaveFailure::kTooLarge,
                                SaveFailure::kNoRoom, SaveFailure::kEncoding};
  for (const bool japanese : {true, false}) {
    const std::string plain = SaveFailureText(SaveFailure::kOther, japanese);
    std::set<std::string> texts{plain};
    for (SaveFailure cause : causes) {
      const std::string text = SaveFailureText(cause, japanese);
      EXPECT_TRUE(text.starts_with(plain)) << text;
      EXPECT_TRUE(text.ends_with("\n")) << text;
      texts.insert(text);
      if (!japanese) {
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7F; }))
            << text;
      }
    }
    EXPECT_EQ(texts.size(), std::size(causes) + 1);
  }
  EXPECT_EQ(SaveFailureText(SaveFailure::kOther, true), "設定を保存できませんでした。\n");
}

}  // namespace
}  // namespace purunimo
