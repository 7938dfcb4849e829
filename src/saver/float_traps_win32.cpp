// SPDX-License-Identifier: MIT
// Masking the floating-point exceptions before each frame's computation.
#include "saver/float_traps_win32.h"

#include <float.h>
#include <xmmintrin.h>

namespace purunimo {

void MaskFloatingPointTraps() {
  _mm_setcsr(_mm_getcsr() | _MM_MASK_MASK);
  _control87(_MCW_EM, _MCW_EM);
}

}  // namespace purunimo
