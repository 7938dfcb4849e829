// SPDX-License-Identifier: MIT
// How many threads Mesa's software rasteriser is given for the frames a front end asks for:
// as few as hold the pace at the drawable's size, since its extra threads mostly make the
// memory-bound clears dearer. Decided here, from plain values; applied by the front ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace purunimo {

enum class GlDriver { Unknown, Software, Hardware };

struct RasteriserLoad {
  int width = 0, height = 0;            // of the drawable
  int64_t frameMicroseconds = 0;        // the pace: one frame's time; 0 draws as fast as it can
  int processors = 0;                   // 0 when the system does not say
  bool userSetThreads = false;          // LP_NUM_THREADS is in the environment already
  GlDriver driver = GlDriver::Unknown;  // not known before the GL is set up: maybe software
};

// The thread count to set, or nothing when the driver's own choice stays: the user's, a
// hardware driver's, an unpaced front end's (one per core, the most frames), or when no
// fewer threads than that would hold the pace.
std::optional<int> RasteriserThreads(const RasteriserLoad& load);

// From GL_RENDERER: llvmpipe and softpipe (also under zink's name) read LP_NUM_THREADS or
// ignore it; anything else is a hardware driver.
GlDriver DriverOfRenderer(std::string_view renderer);

}  // namespace purunimo
