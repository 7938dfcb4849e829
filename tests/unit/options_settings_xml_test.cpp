// SPDX-License-Identifier: MIT
// The daemon's settings page from the option table: every option the table describes for
// the page shows up once, whatever the layout names, and the frame rate comes first.
#include <gtest/gtest.h>

#include <string>

#include "options/hack_options.h"
#include "options/option_table.h"

namespace purunimo {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(SettingsXml, ShowsEveryDescribedOptionOnceFrameRateFirst) {
  const std::string xml = HackSettingsXml();
  int described = 0;
  ForEachOption(kHackProgram, [&](const OptionEntry& entry) {
    if (entry.xml.id.empty()) return;
    ++described;
    EXPECT_EQ(Count(xml, " id=\"" + std::string(entry.xml.id) + "\""), 1u) << entry.name;
  });
  EXPECT_GT(described, 5);
  const size_t firstControl = xml.find_first_of('<', xml.find("<vgroup>") + 1);
  EXPECT_TRUE(xml.substr(firstControl).starts_with("<number id=\"delay\"")) << xml;
  EXPECT_NE(xml.find("Written by the Purunimo developers; 2026.\n  </_description>"),
            std::string::npos);
}

}  // namespace
}  // namespace purunimo
