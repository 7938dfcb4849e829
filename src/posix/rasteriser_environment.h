// SPDX-License-Identifier: MIT
// The software rasteriser's thread count put where Mesa reads it (LP_NUM_THREADS, read when
// the first context of a display is made), and taken back where the driver never read it.
#pragma once

#include "session/rasteriser_threads.h"

namespace purunimo {

// The count the core decides for this load, unless the user has set one: the processors and
// the user's setting are filled in here. True when the variable was set here.
bool SetRasteriserThreads(RasteriserLoad load);

// With a context current: a hardware driver never reads the variable, so one set here is
// taken out of the environment again, which is then as the program found it.
void TakeBackRasteriserThreads(bool setHere, const char* glRenderer);

}  // namespace purunimo
