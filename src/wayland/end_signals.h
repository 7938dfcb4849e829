// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP (an idle manager's resume command, a terminal) turned into a
// flag that the frame loop reads at its message points, as the X hack has them.
#pragma once

namespace purunimo {

void CatchEndSignals();
bool EndSignalled();

}  // namespace purunimo
