// SPDX-License-Identifier: MIT
// The signals that end every Linux program of the project (the X daemon's, an idle
// manager's resume command, a terminal's), caught once and read at the frames' message
// points; SIGCONT counted, so that a --fps figure can leave out the time spent stopped.
#pragma once

#include <csignal>
#include <string_view>

namespace purunimo {

inline constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The end signals set a flag (nothing else runs in the handler); SIGCONT is counted.
void CatchEndSignals();
// The end signals call `handler` instead, for a program with something to undo first.
void CatchEndSignals(void (*handler)(int));

bool EndSignalled();
// The last end signal caught, 0 before any.
int EndSignal();

// A wait inside a library (Xlib's, libwayland's, EGL's) restarts when a signal interrupts it
// and looks at no flag, so a display that stops answering would keep the program from ever
// seeing the end signal. From the first end signal on, the program has `seconds` to end by
// itself; then `line` goes to standard error and the process ends at once with status 1.
// ClearEndDeadline before the program's own end (the sanitizers' checks at exit take time).
void SetEndDeadline(int seconds, std::string_view line);
void ClearEndDeadline();
// Time for a program's own end (its GL context, its connection) on a loaded machine, short
// enough for a daemon that waits for it.
inline constexpr int kEndDeadlineSeconds = 3;

// How often the process was continued after a stop (SIGCONT) since CatchEndSignals.
int Continuations();

}  // namespace purunimo
