// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP, the daemon's ways of ending a hack, turned into a flag that
// the frame loop reads at its message points.
#pragma once

namespace purunimo {

void CatchEndSignals();
bool EndSignalled();

// How often the process was continued after a stop (SIGCONT) so far; CatchEndSignals
// starts the count.
int Continuations();

}  // namespace purunimo
