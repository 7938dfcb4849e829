// SPDX-License-Identifier: MIT
// The saver's fixed OpenGL state, on the current context (the projection is the session's).
// The session sets it through its drawing layer (SetFixedState); the drawing layer's own
// tests and benchmark call it directly.
#pragma once

#include <cstdint>

namespace purunimo {

// Clear colour by tone (any other tone keeps GL's black), smooth shading, depth test with
// GL_LESS, nicest perspective, no texture, both faces filled or both drawn as lines.
void SetFixedGlState(int16_t colorTone, bool wireframeOn);

}  // namespace purunimo
