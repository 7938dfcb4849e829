// SPDX-License-Identifier: MIT
// The 152 x 112 preview still: one frame of the saver drawn by the headless renderer's
// offscreen frames (the saver's own drawing layer), rendered larger and box-filtered down
// so that the outline is smooth.
#include "headless/offscreen_frame.h"
#include "pictures.h"
#include "render/gl_state.h"

namespace purunimo::assetgen {
namespace {

constexpr int kWidth = 152;
constexpr int kHeight = 112;
constexpr int16_t kBlueGround = 2;

}  // namespace

std::optional<RgbPicture> RenderPreview(const PreviewScene& scene, std::string* error) {
  const int factor = scene.supersample;
  const int width = kWidth * factor, height = kHeight * factor;
  Settings settings = kDefaultSettings;
  settings.ColorTone = scene.colorTone;
  settings.GridSize = int16_t(scene.gridSize);
  for (int n = 0; n < 3; ++n) settings.LumpSize[n] = scene.lumpSize[n];
  auto frames = OffscreenFrames::Create(settings, width, height, error);
  if (!frames) return std::nullopt;
  // A blue ground under the red-toned surface: the fixed state set once more, on the context
  // Create left current, with the ground's tone (and the default settings' filled faces).
  SetFixedGlState(kBlueGround, false);
  frames->StartAt(scene.time);
  const RgbImage image = frames->Render();

  RgbPicture picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned sum[3] = {0, 0, 0};
      for (int sy = 0; sy < factor; ++sy) {
        for (int sx = 0; sx < factor; ++sx) {
          const uint8_t* px =
              &image.pixels[(size_t(y * factor + sy) * width + x * factor + sx) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += px[c];
        }
      }
      const double n = factor * factor;
      picture.At(x, y) = {ClampByte(sum[0] / n), ClampByte(sum[1] / n), ClampByte(sum[2] / n)};
    }
  }
  return picture;
}

}  // namespace purunimo::assetgen
