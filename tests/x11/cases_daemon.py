# SPDX-License-Identifier: MIT
# The hack under the real screen saver daemon: it refuses to start hacks as root, so it runs
# as the unprivileged user nobody, with a private HOME whose ~/.xscreensaver lists only our
# program (copied where nobody can read it: the build tree may not be).
import os
import shutil
import stat
import subprocess
import tempfile
import time

from registry import case
from session import TONES, Failure, check, lit_box, wait_for

START_BOUND = 30.0  # the daemon starts the hack about a second after activation
END_BOUND = 1.0  # the hack is gone within a second of deactivation


class Skip(Exception):
    """The case cannot run here (exit status 77, which ctest reports as skipped)."""


def processes_of(program):
    found = []
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                if os.readlink(f"/proc/{pid}/exe") == program:
                    found.append(int(pid))
            except OSError:
                pass
    return found


@case("daemon.activate_shows_the_surface_deactivate_ends_it")
def daemon(session):
    if os.geteuid() != 0:
        raise Skip("runs the daemon as nobody, which needs root")
    work = tempfile.mkdtemp(prefix="purunimo-x11-daemon-")
    try:
        run_daemon(session, work)
    finally:
        for pid in processes_of(os.path.join(work, "bin", "purunimo")):
            os.kill(pid, 9)
        shutil.rmtree(work, ignore_errors=True)


def run_daemon(session, work):
    nobody = 65534
    os.chmod(work, 0o755)
    program_dir, home = os.path.join(work, "bin"), os.path.join(work, "home")
    os.makedirs(program_dir, mode=0o755)
    os.makedirs(home)
    program = os.path.join(program_dir, "purunimo")
    shutil.copy(session.args.hack, program)
    os.chmod(program, 0o755)
    with open(os.path.join(home, ".xscreensaver"), "w") as f:
        f.write("mode: one\nselected: 0\nsplash: False\nfade: False\nunfade: False\n"
                "lock: False\ntimeout: 0:30:00\n"
                f"programs: GL: {program} --root --tone 0 \\n\\\n\n")
    for path in (home, os.path.join(home, ".xscreensaver")):
        os.chown(path, nobody, nobody)

    env = dict(session.env, HOME=home)
    as_nobody = ["runuser", "-u", "nobody", "--", "env", f"HOME={home}",
                 f"DISPLAY={env['DISPLAY']}", f"LP_NUM_THREADS={env['LP_NUM_THREADS']}"]
    daemon = session.start("xscreensaver", as_nobody + ["xscreensaver", "-no-splash"])
    command = lambda *words: subprocess.run(as_nobody + ["xscreensaver-command", *words],
                                            capture_output=True, timeout=30)
    try:
        wait_for("the daemon", lambda: command("-version").returncode == 0, START_BOUND,
                 interval=0.3)
        check(not processes_of(program), "the hack runs before activation")
        command("-activate")
        wait_for("the hack started by the daemon", lambda: processes_of(program), START_BOUND,
                 interval=0.1)

        def shows_surface():
            picture = session.shot("active")
            corners = picture.corners()
            count, _ = lit_box(picture, TONES[0], 256, 192, 512, 384)
            return all(c == TONES[0] for c in corners) and count > 2000

        wait_for("the red ground with the lit surface on it", shows_surface, START_BOUND,
                 interval=0.3)
        command("-deactivate")
        wait_for("the hack's end", lambda: not processes_of(program), END_BOUND, interval=0.02)
    finally:
        command("-exit")
        try:
            daemon.wait_end(10)
        except Failure:
            daemon.stop()
    log = daemon.output()
    check("X error" not in log and "purunimo:" not in log, f"the hack printed: {log[-800:]}")
