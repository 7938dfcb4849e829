// SPDX-License-Identifier: MIT
// LP_NUM_THREADS as the Linux programs leave it: set for a software rasteriser unless the
// user has set it, taken back for a hardware driver, the user's own never touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "posix/rasteriser_environment.h"

namespace purunimo {
namespace {

constexpr const char* kThreads = "LP_NUM_THREADS";

std::optional<std::string> Threads() {
  const char* value = std::getenv(kThreads);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The variable as the process had it before the test.
class RasteriserEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = Threads();
    unsetenv(kThreads);
  }
  void TearDown() override {
    if (saved_) {
      setenv(kThreads, saved_->c_str(), 1);
    } else {
      unsetenv(kThreads);
    }
  }
  static RasteriserLoad Paced() {
    RasteriserLoad load;
    load.width = 1024;
    load.height = 768;
    load.frameMicroseconds = 16667;
    return load;
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(RasteriserEnvironment, SetForTheLoadAndTakenBackForAHardwareDriver) {
  const bool setHere = SetRasteriserThreads(Paced());
  if (!setHere) GTEST_SKIP() << "one processor: the driver's own count stays";
  EXPECT_EQ(Threads(), "1");
  TakeBackRasteriserThreads(setHere, "llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_EQ(Threads(), "1");
  TakeBackRasteriserThreads(setHere, "AMD Radeon RX 6600");
  EXPECT_EQ(Threads(), std::nullopt);
}

TEST_F(RasteriserEnvironment, TheUsersOwnSettingStays) {
  setenv(kThreads, "3", 1);
  const bool setHere = SetRasteriserThreads(Paced());
  EXPECT_FALSE(setHere);
  TakeBackRasteriserThreads(setHere, "AMD Radeon RX 6600");
  EXPECT_EQ(Threads(), "3");
}

TEST_F(RasteriserEnvironment, UnpacedLeavesTheDriversCount) {
  RasteriserLoad load = Paced();
  load.frameMicroseconds = 0;
  EXPECT_FALSE(SetRasteriserThreads(load));
  EXPECT_EQ(Threads(), std::nullopt);
}

}  // namespace
}  // namespace purunimo
