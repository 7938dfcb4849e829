# SPDX-License-Identifier: MIT
# The hack and the renderer as careful Unix tools: --help and --version into an output that
# is closed, full or without its reader fail with one line; the --fps summary into such an
# error stream fails the hack (status 1) instead of hanging it on the display's connection or
# killing it with SIGPIPE; and a display that stops answering does not keep the hack from
# ending after an end signal.
import signal
import time

import streams
from cases_hack import END_BOUND, fills
from registry import case
from session import check

DEADLINE_LINE = "purunimo: no answer from the display since the end signal; ended without it\n"
END_DEADLINE = 3.0  # the hack's own, from the end signal on


@case("streams.help_and_version_into_a_broken_output_fail")
def help_and_version(session):
    streams.check_help_and_version(session.args.hack, "purunimo", session.env)
    streams.check_help_and_version(session.args.render, "purunimo-render", session.env,
                                   dies_with_its_reader=True)


@case("streams.fps_summary_into_a_broken_error_stream_fails_the_hack")
def fps_summary(session):
    for how, target, rect in (("closed", [], (0, 0, 200, 150)),
                              ("closed", ["--root"], (0, 0, 1024, 768)),
                              ("reader_gone", [], (0, 0, 200, 150)),
                              ("full", ["--root"], (0, 0, 1024, 768))):
        label = f"{how}{''.join(target)}"
        streams.check_summary_fails(
            session, [session.args.hack, "--fps", "--geometry", "200x150", *target], how, label,
            lambda: fills(session, 1, rect, label, centred=False), END_BOUND)


@case("streams.a_display_that_stops_answering_ends_the_hack_by_its_deadline")
def stopped_display(session):
    hack = session.start("hack", [session.args.hack, "--geometry", "200x150"])
    fills(session, 1, (0, 0, 200, 150), "before", centred=False)
    xvfb = session.displays[0]
    xvfb.send_signal(signal.SIGSTOP)
    try:
        time.sleep(0.5)  # the hack's frames, then its end, wait on the display
        hack.proc.send_signal(signal.SIGTERM)
        status = hack.wait_end(END_DEADLINE + 2, "the hack on a stopped display after SIGTERM")
    finally:
        xvfb.send_signal(signal.SIGCONT)
    check(status == 1 and hack.output() == DEADLINE_LINE,
          f"status {status}, said {hack.output()!r}")
