// SPDX-License-Identifier: MIT
// Keeps floating-point exceptions masked for the frame computation.
#pragma once

namespace purunimo {

// Masks every floating-point exception in the SSE and x87 control words. The field pass
// divides by zero on purpose (a lattice point at a lump centre gives infinity), and some
// GL drivers unmask exceptions when a context is made current.
void MaskFloatingPointTraps();

}  // namespace purunimo
