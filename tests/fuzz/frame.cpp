// SPDX-License-Identifier: MIT
// Fuzz target: the frame computation with any settings values: sizes as raw float bits
// (NaN, infinities, subnormals), any grid size, tone and speed, and times near the
// counter's wrap-around. Every vertex stays within the lattice's cube.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "fuzz_support.h"
#include "session/frame_loop.h"
#include "surface/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace purunimo;
  static const std::unique_ptr<Surface> surface = [] {
    std::unique_ptr<Surface> s = Surface::Create();
    s->LoadTables();
    return s;
  }();
  FuzzedDataProvider input(data, size);
  float sizes[3];
  for (float& s : sizes) s = std::bit_cast<float>(input.ConsumeIntegral<uint32_t>());
  const auto tone = input.ConsumeIntegral<int16_t>();
  // Mostly what a settings file can hold; sometimes any 32-bit grid size.
  const int32_t grid =
      input.ConsumeBool() ? input.ConsumeIntegral<int16_t>() : input.ConsumeIntegral<int32_t>();
  const auto speed = input.ConsumeIntegral<int16_t>();
  // Close to either end of the counter, or anywhere.
  const int32_t offset = input.ConsumeIntegralInRange<int32_t>(0, 2000);
  int32_t time = 0;
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      time = std::numeric_limits<int32_t>::max() - offset;
      break;
    case 1:
      time = std::numeric_limits<int32_t>::min() + offset;
      break;
    default:
      time = input.ConsumeIntegral<int32_t>();
      break;
  }

  // As the saver session loads: sizes in hundredths divided by 100, then the lattice.
  surface->SetUp(sizes[0] / 100.0f, sizes[1] / 100.0f, sizes[2] / 100.0f, tone, grid);
  surface->InitGrid();
  for (int frame = 0; frame < 2; ++frame) {
    time = AdvanceTime(time, speed);
    surface->ComputeFrame(time);
    fuzz::CubeSink sink;
    surface->PolygonisingPass(sink);
    sink.End();
  }
  return 0;
}
