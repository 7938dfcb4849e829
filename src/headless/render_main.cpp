// SPDX-License-Identifier: MIT
// purunimo-render: one frame of the saver (or a short animation) as a PNG, drawn with
// offscreen Mesa through the same drawing code as the hack. No display needed.
#include <cstdio>
#include <string>

#include "headless/offscreen_frame.h"
#include "headless/png_file.h"
#include "headless/replacing_file.h"
#include "options/hack_options.h"
#include "posix/rasteriser_environment.h"
#include "posix/standard_streams.h"

namespace {

using namespace purunimo;

int RunRenderer(int argc, char** argv) {
  RemoveTemporaryFilesOnEndSignals();
  const ParsedOptions parsed = ParseRenderOptions(argc, argv);
  if (const auto status = EndAfterOptions(parsed, "purunimo-render", RenderUsage())) return *status;
  const HackOptions& options = std::get<HackOptions>(parsed);

  // The animation's frame rate is its pace. Offscreen Mesa is a software rasteriser, and
  // llvmpipe reads the count when the first context is made.
  RasteriserLoad load;
  load.width = options.width;
  load.height = options.height;
  load.frameMicroseconds = 1000000 / options.frameRate;
  load.driver = GlDriver::Software;
  SetRasteriserThreads(load);

  std::string error;
  auto frames = OffscreenFrames::Create(options.settings, options.width, options.height, &error);
  if (!frames) {
    std::fprintf(stderr, "purunimo-render: %s\n", error.c_str());
    return 1;
  }
  // The first frame at the given time, each after it one speed step on, as the saver's
  // loop steps its time.
  frames->StartAt(options.time);
  const auto frameAt = [&](int frame) {
    return frame == 0 ? frames->Render() : frames->RenderNext();
  };
  const bool written = options.frames == 1 ? WritePng(options.out, frameAt(0), &error)
                                           : WriteAnimatedPng(options.out, options.frames, frameAt,
                                                              options.frameRate, &error);
  if (!written) {
    std::fprintf(stderr, "purunimo-render: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader of the picture that goes away ends the renderer, as it ends any writer in a
  // pipeline.
  if (!OpenStandardStreams("purunimo-render", BrokenPipes::End)) return 1;
  return CloseStandardStreams("purunimo-render", RunRenderer(argc, argv));
}
