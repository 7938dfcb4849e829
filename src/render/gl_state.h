// SPDX-License-Identifier: MIT
// The saver's fixed OpenGL state and its projection, on the current context.
#pragma once

#include <cstdint>

namespace purunimo {

// Clear colour by tone (any other tone keeps GL's black), smooth shading, depth test with
// GL_LESS, nicest perspective, no texture, both faces filled or both drawn as lines.
void SetFixedGlState(int16_t colorTone, bool wireframeOn);

// Viewport over the whole drawable of this size and the saver's perspective; a height of 0
// counts as 1. Leaves the model-view matrix current, reset to identity.
void SetViewportAndProjection(int width, int height);

}  // namespace purunimo
