// purunimo-render: one frame of the saver (or a short animation) as a PNG, drawn with
// offscreen Mesa through the same drawing code as the hack. No display needed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hack/hack_options.h"
#include "headless/offscreen_frame.h"
#include "headless/png_file.h"
#include "render/frame_loop.h"

int main(int argc, char** argv) {
  using namespace purunimo;
  const ParsedOptions parsed = ParseRenderOptions(argc, argv);
  if (const auto status = EndAfterOptions(parsed, "purunimo-render", RenderUsage())) return *status;
  const HackOptions& options = std::get<HackOptions>(parsed);

  std::string error;
  auto frames = OffscreenFrames::Create(options.settings, options.width, options.height, &error);
  if (!frames) {
    std::fprintf(stderr, "purunimo-render: %s\n", error.c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<RgbImage> images;
  int32_t T = options.time;
  for (int f = 0; f < options.frames; ++f) {
    images.push_back(frames->Render(T));
    T = AdvanceTime(T, options.settings.RenderSpeed);  // as the saver's loop steps its time
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const bool written = options.frames == 1
                           ? WritePng(options.out, images[0], &error)
                           : WriteAnimatedPng(options.out, images, options.frameRate, &error);
  if (!written) {
    std::fprintf(stderr, "purunimo-render: %s\n", error.c_str());
    return 1;
  }
  if (std::getenv("PURUNIMO_RENDER_TIMES")) {
    std::fprintf(stderr, "purunimo-render: %d frames drawn in %.1f ms, %.2f ms each\n",
                 options.frames, seconds * 1000.0, seconds * 1000.0 / options.frames);
  }
  return 0;
}
