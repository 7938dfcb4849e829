// SPDX-License-Identifier: MIT
// The software rasteriser's thread count for a drawable's size and pace, and which GL
// renderers count as software.
#include <gtest/gtest.h>

#include <optional>

#include "session/rasteriser_threads.h"

namespace purunimo {
namespace {

constexpr int64_t k60Hz = 16667;
const std::optional<int> kDriversOwn = std::nullopt;

TEST(RasteriserThreads, FewestThatHoldThePace) {
  struct Case {
    const char* name;
    RasteriserLoad load;
    std::optional<int> expected;
  };
  using D = GlDriver;
  const Case cases[] = {
      // As measured: one thread holds 60 frames a second up to 1080p.
      {"1024x768 at 60 Hz", {1024, 768, k60Hz, 15, false, D::Software}, 1},
      {"1080p at 60 Hz", {1920, 1080, k60Hz, 15, false, D::Software}, 1},
      {"before the driver is known", {1920, 1080, k60Hz, 15, false, D::Unknown}, 1},
      {"a small window", {320, 240, k60Hz, 15, false, D::Software}, 1},
      {"a window of no size yet", {0, 0, k60Hz, 15, false, D::Software}, 1},
      {"a slow pace", {1920, 1080, 100000, 15, false, D::Software}, 1},
      // Larger drawables and faster paces take more.
      {"1440p at 60 Hz", {2560, 1440, k60Hz, 15, false, D::Software}, 2},
      {"1080p at 120 Hz", {1920, 1080, 8333, 15, false, D::Software}, 2},
      {"4K at 60 Hz", {3840, 2160, k60Hz, 15, false, D::Software}, 4},
      {"two 4K monitors", {7680, 2160, k60Hz, 15, false, D::Software}, 7},
      // Never as many as the driver's own one per core: then its choice stays.
      {"4K on four cores", {3840, 2160, k60Hz, 4, false, D::Software}, kDriversOwn},
      {"4K on five cores", {3840, 2160, k60Hz, 5, false, D::Software}, 4},
      {"two cores", {1024, 768, k60Hz, 2, false, D::Software}, 1},
      {"one core", {1024, 768, k60Hz, 1, false, D::Software}, kDriversOwn},
      {"cores unknown", {1024, 768, k60Hz, 0, false, D::Software}, kDriversOwn},
      // Unpaced, as many frames as the driver gives.
      {"--delay 0", {1024, 768, 0, 15, false, D::Software}, kDriversOwn},
      // The user's setting and a hardware driver are left alone.
      {"LP_NUM_THREADS set", {1024, 768, k60Hz, 15, true, D::Software}, kDriversOwn},
      {"LP_NUM_THREADS set, unknown driver",
       {1920, 1080, k60Hz, 15, true, D::Unknown},
       kDriversOwn},
      {"hardware driver", {1024, 768, k60Hz, 15, false, D::Hardware}, kDriversOwn},
      {"hardware driver, 4K", {3840, 2160, k60Hz, 15, false, D::Hardware}, kDriversOwn},
      // Sizes whose pixel count overflows 32 bits, and nonsense sizes.
      {"65535 squared", {65535, 65535, k60Hz, 64, false, D::Software}, kDriversOwn},
      {"negative size", {-1920, 1080, k60Hz, 15, false, D::Software}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RasteriserThreads(c.load), c.expected);
  }
}

TEST(RasteriserThreads, SoftwareRenderersByName) {
  struct Case {
    const char* renderer;
    GlDriver expected;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", GlDriver::Software},
      {"softpipe", GlDriver::Software},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", GlDriver::Software},
      {"Software Rasterizer", GlDriver::Software},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", GlDriver::Hardware},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", GlDriver::Hardware},
      {"virgl", GlDriver::Hardware},
      {"", GlDriver::Hardware},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriverOfRenderer(c.renderer), c.expected) << c.renderer;
  }
}

}  // namespace
}  // namespace purunimo
