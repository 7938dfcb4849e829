// SPDX-License-Identifier: MIT
// The program's pictures, each painted by its own function so that main only writes files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"
#include "resource_files.h"
#include "settings/setting_facts.h"

namespace purunimo::assetgen {

enum class ButtonLook { Normal, HighLight, HighLightSelect, Selected, Pressed, Disable };

RgbPicture PaintButton(ButtonLook look);  // 64 x 25
RgbPicture PaintMark(bool on);            // 12 x 12
RgbPicture PaintStrip();                  // 563 x 21
MonoCursor PaintHandCursor();             // 32 x 32, hot spot (12, 10)
RgbaPicture PaintIcon(int size);          // size x size, transparent ground
RgbPicture PaintWebIcon(int size);        // size x size, the icon on an opaque ground

// One frame of the saver, as the preview shows it.
// The default frame shows a large lump with a smaller one merged at its upper left; the
// red tone's vertex colours make it the pale pinkish white the preview is known by.
struct PreviewScene {
  int32_t time = 18850;   // TimeCounter of the frame
  int16_t colorTone = 0;  // tints the vertex colours; the ground is always blue
  int32_t gridSize = 50;  // cells per lattice axis
  // Radii in hundredths, as in the settings.
  float lumpSize[3] = {kDefaultSettings.LumpSize[0], kDefaultSettings.LumpSize[1],
                       kDefaultSettings.LumpSize[2]};
  int supersample = 4;  // rendered this many times larger, then averaged down
};

// Renders the scene offscreen at 152 x 112; empty (and `error` set) when no offscreen
// GL context can be made.
std::optional<RgbPicture> RenderPreview(const PreviewScene& scene, std::string* error);

}  // namespace purunimo::assetgen
