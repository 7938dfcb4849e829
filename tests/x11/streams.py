# SPDX-License-Identifier: MIT
# A program's standard output or error as a careless script leaves it: closed, the full
# device, or a pipe whose reader has gone; for the x11 and the wayland cases.
import os
import signal
import subprocess

from harness import Failure, _die_with_parent, check

# Each way, and what the system says when a program writes there.
BROKEN = {"closed": "Bad file descriptor", "full": "No space left on device",
          "reader_gone": "Broken pipe"}


def spawn(argv, env, fd, how, **popen):
    """Starts argv with descriptor fd (1 or 2) broken as `how` says; the other streams as
    popen gives them."""
    if how == "full":
        given = os.open("/dev/full", os.O_WRONLY)
    elif how == "reader_gone":
        reader, given = os.pipe()
        os.close(reader)
    else:
        given = subprocess.DEVNULL

    def prepare():
        _die_with_parent()
        if how == "closed":
            os.close(fd)

    popen["stdout" if fd == 1 else "stderr"] = given
    try:
        return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, preexec_fn=prepare,
                                **popen)
    finally:
        if given != subprocess.DEVNULL:
            os.close(given)


def check_help_and_version(program, name, env, dies_with_its_reader=False):
    """--help and --version into each broken output: status 1 and one line saying why (a
    program that writes data dies with its reader instead, as a pipeline's tools do)."""
    for option in ("--help", "--version"):
        for how, reason in BROKEN.items():
            proc = spawn([program, option], env, 1, how, stderr=subprocess.PIPE)
            _, said = proc.communicate(timeout=20)
            what = f"{name} {option} into an output {how}"
            if how == "reader_gone" and dies_with_its_reader:
                check(proc.returncode == -signal.SIGPIPE and said == b"",
                      f"{what}: status {proc.returncode}, said {said!r}")
                continue
            line = f"{name}: cannot write the standard output: {reason}\n".encode()
            check(proc.returncode == 1 and said == line,
                  f"{what}: status {proc.returncode}, said {said!r}")


def check_summary_fails(session, argv, how, label, shown, bound):
    """argv (with --fps) with its standard error broken as `how` says: once shown() has seen
    its frames, SIGTERM ends it within bound seconds with status 1, its summary unwritten. A
    closed descriptor 2 is held by /dev/null, so that the connection has another number."""
    program = spawn(argv, session.env, 2, how, stdout=subprocess.DEVNULL)
    session.cleanups.append(lambda: program.kill() or program.wait())
    shown()
    if how == "closed":
        held = os.readlink(f"/proc/{program.pid}/fd/2")
        check(held == "/dev/null", f"{label}: descriptor 2 is {held}")
    program.send_signal(signal.SIGTERM)
    try:
        status = program.wait(timeout=bound)
    except subprocess.TimeoutExpired:
        raise Failure(f"{label}: still running {bound} s after SIGTERM") from None
    check(status == 1, f"{label}: status {status} after a summary that could not be written")
