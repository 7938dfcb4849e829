// SPDX-License-Identifier: MIT
// The frame-dump text of a session's frame against golden call streams for small grids.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "session/frame_dump.h"
#include "settings/setting_facts.h"

namespace purunimo {
namespace {

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that. Binary mode keeps line endings as stored, which the byte comparison needs.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Settings With(int16_t grid, int16_t tone, float size1 = kDefaultSettings.LumpSize[0]) {
  Settings s = kDefaultSettings;
  s.GridSize = grid;
  s.ColorTone = tone;
  s.LumpSize[0] = size1;
  return s;
}

// Streams written by purunimo-framedump (see tests/data/golden/README).
TEST(GoldenStreamTest, SmallGridsMatchByteForByte) {
  struct Case {
    const char* file;
    Settings settings;
    int32_t time;
  };
  // The last time is 47 below the largest int32_t, so it covers the top end of the range.
  const Case cases[] = {
      {"n5_t100.txt", With(5, 1), 100},
      {"n8_t100_tone0.txt", With(8, 0), 100},
      {"n8_t5000_tone2.txt", With(8, 2), 5000},
      {"n8_failing_cells.txt", With(8, 1, 5), 100},
      {"n6_huge_t_tone3.txt", With(6, 3), 2147483600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string golden = ReadFile(std::string(PURUNIMO_TEST_DATA "/golden/") + c.file);
    // Stops the whole test at a missing or empty file, before the remaining cases.
    ASSERT_FALSE(golden.empty());
    // Compared inside EXPECT_TRUE, so a mismatch does not print both streams in full.
    EXPECT_TRUE(DumpFrame(c.settings, c.time) == golden);
  }
}

}  // namespace
}  // namespace purunimo
