// SPDX-License-Identifier: MIT
// Lets the thread's windows handle what is waiting for them, from inside running code.
#pragma once

namespace purunimo {

// Translates and dispatches every pending message, then returns. Returns false when a quit
// request was among them; the request is posted again so the outer message loop sees it too.
bool ProcessPendingMessages();

}  // namespace purunimo
