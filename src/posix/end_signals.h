// SPDX-License-Identifier: MIT
// The signals that end every Linux program of the project (the X daemon's, an idle
// manager's resume command, a terminal's), caught once and read at the frames' message
// points; SIGCONT counted, so that a --fps figure can leave out the time spent stopped.
#pragma once

#include <csignal>

namespace purunimo {

inline constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The end signals set a flag (nothing else runs in the handler); SIGCONT is counted.
void CatchEndSignals();
// The end signals call `handler` instead, for a program with something to undo first.
void CatchEndSignals(void (*handler)(int));

bool EndSignalled();
// The last end signal caught, 0 before any.
int EndSignal();

// How often the process was continued after a stop (SIGCONT) since CatchEndSignals.
int Continuations();

}  // namespace purunimo
