// SPDX-License-Identifier: MIT
// The rasteriser's thread count from a measured cost per pixel and a margin for the rest.
#include "session/rasteriser_threads.h"

namespace purunimo {
namespace {

// One llvmpipe thread, unpaced, at 1920 x 1080 (Xvfb, the saver's default scene drawn with
// its calls): 105 to 108 frames a second, so 4.6 ns a pixel, with the frame's own work.
constexpr double kNanosecondsPerPixel = 4.6;
// The frame has to fit into this part of its time, so that the pace holds on a busy
// machine and with the front end's own work beside the rasteriser's.
constexpr double kShareOfTheFrame = 0.75;

}  // namespace

std::optional<int> RasteriserThreads(const RasteriserLoad& load) {
  if (load.userSetThreads || load.driver == GlDriver::Hardware) return std::nullopt;
  // Unpaced, the frame rate is what is asked for; a single core has no threads to save.
  if (load.frameMicroseconds <= 0 || load.processors <= 1) return std::nullopt;
  const double pixels =
      double(load.width > 0 ? load.width : 0) * double(load.height > 0 ? load.height : 0);
  const double budget = kShareOfTheFrame * double(load.frameMicroseconds) * 1000.0;
  const double needed = pixels * kNanosecondsPerPixel / budget;
  int threads = 1;
  while (threads < load.processors && threads < needed) ++threads;
  // As many as the driver's own choice (one per core): nothing to set.
  if (threads >= load.processors) return std::nullopt;
  return threads;
}

GlDriver DriverOfRenderer(std::string_view renderer) {
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
    if (renderer.find(software) != std::string_view::npos) return GlDriver::Software;
  }
  return GlDriver::Hardware;
}

}  // namespace purunimo
