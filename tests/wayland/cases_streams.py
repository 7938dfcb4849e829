# SPDX-License-Identifier: MIT
# purunimo-wayland as a careful Unix tool: --help and --version into an output that is
# closed, full or without its reader fail with one line; the --fps summary into such an
# error stream fails the saver (status 1) instead of going into the compositor's socket or
# killing it with SIGPIPE; and a compositor that accepts the connection but never answers
# ends it within its bound, or at once on an end signal.
import os
import signal
import socket
import time

import streams
from cases_saver import END_BOUND, pictures_on_every_output
from compositor import check
from registry import case

FIRST_ANSWER_BOUND = 5.0  # the program's own


@case("streams.help_and_version_into_a_broken_output_fail")
def help_and_version(session):
    streams.check_help_and_version(session.args.saver, "purunimo-wayland", session.env)


@case("streams.fps_summary_into_a_broken_error_stream_fails_the_saver")
def fps_summary(session):
    for how in ("closed", "reader_gone"):
        streams.check_summary_fails(session, [session.args.saver, "--fps"], how, how,
                                    lambda: pictures_on_every_output(session, 1), END_BOUND)


@case("streams.a_silent_compositor_ends_it_within_its_bound_or_at_once_on_a_signal")
def silent_compositor(session):
    # Listening, so that the connection is made, and never read.
    name = "silent-0"
    path = os.path.join(session.env["XDG_RUNTIME_DIR"], name)
    silent = socket.socket(socket.AF_UNIX)
    silent.bind(path)
    silent.listen(4)
    session.cleanups.append(silent.close)
    env = dict(session.env, WAYLAND_DISPLAY=name)
    started = time.monotonic()
    result = session.run([session.args.saver], env=env, timeout=FIRST_ANSWER_BOUND + 10)
    waited = time.monotonic() - started
    check(result.returncode == 1 and result.stderr.decode() ==
          f'purunimo-wayland: the Wayland compositor "{name}" did not answer within 5 s\n',
          f"status {result.returncode} after {waited:.1f} s, said {result.stderr!r}")
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        saver = session.start(f"saver-{number}", [session.args.saver], env)
        time.sleep(0.5)  # waiting for the first answer
        saver.proc.send_signal(number)
        status = saver.wait_end(1.0, f"the saver after signal {number}")
        check(status == 0 and saver.output() == "",
              f"signal {number}: status {status}, said {saver.output()!r}")
