// SIGTERM, SIGINT and SIGHUP, the daemon's ways of ending a hack, turned into a flag that
// the frame loop reads at its message points.
#pragma once

namespace purunimo {

void CatchEndSignals();
bool EndSignalled();

}  // namespace purunimo
