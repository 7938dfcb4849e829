// SPDX-License-Identifier: MIT
// The session's set-up in its own units: what a run of the saver takes from the settings
// record, the lump sizes (hundredths in the record) turned into radii once.
#pragma once

#include <array>
#include <cstdint>

#include "settings/settings.h"

namespace purunimo {

// A lump size as the settings record keeps it (hundredths) as the radius the surface takes.
constexpr float LumpRadius(float hundredths) { return hundredths / 100.0f; }

struct SessionSetup {
  std::array<float, 3> radii{};  // the lumps' radii, in single precision
  int16_t tone = 0;              // ColorTone as read: 0 to 2 tint the surface, others do not
  int16_t grid = 0;              // GridSize as read
  bool wireframe = false;        // both faces drawn as lines
  int16_t speed = 0;             // the time step, animation units per frame

  bool operator==(const SessionSetup&) const = default;
};

// The one conversion from the record (never changed here).
constexpr SessionSetup SetupFrom(const Settings& settings) {
  return {{LumpRadius(settings.LumpSize[0]), LumpRadius(settings.LumpSize[1]),
           LumpRadius(settings.LumpSize[2])},
          settings.ColorTone,
          settings.GridSize,
          settings.Wireframe != 0,
          settings.RenderSpeed};
}

}  // namespace purunimo
