// SPDX-License-Identifier: MIT
// How the process asks the system to treat its pixels. No platform header: the start-up's
// portable mode decision names the awareness that the platform layer then sets.
#pragma once

namespace purunimo {

enum class DpiAwareness {
  kUnchanged,     // nothing is shown: the system's default stays
  kPerMonitor,    // real pixels on every monitor at its own scale, for GL and the preview
  kSystemScaled,  // the dialog's layout in pixels, enlarged by the system on a scaled display
};

}  // namespace purunimo
