# SPDX-License-Identifier: MIT
# One end-to-end test run: a private Xvfb display, a private copy of the Wine prefix with
# its own wineserver, the saver copied into a folder of its own, and the helpers that
# start programs, read platform state, press keys and wait. Everything it starts, it stops.
import contextlib
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from x_server import start_x_server, stop_server

SCREEN_W, SCREEN_H = 1024, 768

# Starting a program under Wine costs a fraction of a second once the server runs, but the
# first start of a run and a loaded machine can take seconds: waits are bounded generously,
# and only the bounds that the behaviour itself promises are tight.
START_BOUND = 45.0  # a saver or preview window appears
QUICK_END_BOUND = 15.0  # a start that must end at once (the Wine start-up included)
INPUT_END_BOUND = 1.0  # a key or button ends the saver "within a second"
HOST_END_BOUND = 5.0  # the preview follows its host's end


@contextlib.contextmanager
def uninterrupted():
    """A terminating signal or the case deadline must not cut a clean-up short."""
    blocked = signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGALRM})
    try:
        yield
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, blocked)


class Failure(Exception):
    """A check of the behaviour under test did not hold."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, condition, timeout, interval=0.05):
    """Polls condition() until it returns a true value; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def parse_words(line):
    """Turns 'a=1 b=x' into {'a': 1, 'b': 'x'}."""
    out = {}
    for word in line.split():
        key, _, value = word.partition("=")
        out[key] = int(value) if value.lstrip("-").isdigit() else value
    return out


# Under load Wine now and then fails to start a program at all: its loader cannot set the
# process up, hands the file to its start.exe, and that one's ShellExecuteEx fails the same
# way ("internal error"); `wine` ends with status 1, having said so on its standard output,
# before any of the program ran. That is the platform failing beneath the case, not the
# program: such a start is made again, up to this many starts in all.
WINE_STARTS = 3


def wine_did_not_start(code, output):
    return code == 1 and b"ShellExecuteEx" in output


class Program:
    """A Windows program started under Wine; its Unix process lives as long as it does."""

    def __init__(self, session, name, argv, interactive=False, env=None):
        self.name = name
        self.log = open(os.path.join(session.dir, f"{name}.log"), "ab")
        self.argv, self.env, self.interactive = ["wine", *argv], env or session.env, interactive
        self.starts = 0
        self._start()
        session.programs.append(self)

    def _start(self):
        self.starts += 1
        self.output_from = os.fstat(self.log.fileno()).st_size
        # Only helpers that talk to the test get pipes; the saver's output goes to its log.
        pipe = subprocess.PIPE if self.interactive else None
        self.proc = subprocess.Popen(self.argv, env=self.env,
                                     stdin=pipe or subprocess.DEVNULL, stdout=pipe or self.log,
                                     stderr=self.log)

    def _started_again(self, output=b""):
        """Once the program has ended: whether Wine had not started it (its output, from the
        log and as given), and so it runs again."""
        if self.starts >= WINE_STARTS or self.proc.returncode != 1:
            return False
        with open(self.log.name, "rb") as log:
            log.seek(self.output_from)
            if not wine_did_not_start(self.proc.returncode, output + log.read()):
                return False
        self._start()
        return True

    def running(self):
        return self.proc.poll() is None or self._started_again()

    def how_it_ended(self):
        """Exit code and the end of the program's output (its debugger notes among it), for
        a failure message about a program that ended when it should not have."""
        self.log.flush()
        try:
            with open(self.log.name, "rb") as log:
                tail = log.read()[-600:].decode("utf-8", "replace").strip()
        except OSError:
            tail = ""
        return f"exit code {self.proc.returncode}" + (f"; output: {tail}" if tail else "")

    def wait_end(self, bound, what=None):
        """Fails unless the program ends within bound seconds, by itself rather than by a
        crash (every program here ends with code 0); returns the time it took."""
        start = time.monotonic()
        while True:
            try:
                code = self.proc.wait(timeout=max(0.0, bound - (time.monotonic() - start)))
            except subprocess.TimeoutExpired:
                raise Failure(f"{what or self.name} still running after {bound:.1f} s") from None
            if not self._started_again():
                break
        check(code == 0, f"{what or self.name} ended with code {code}, a crash?")
        return time.monotonic() - start

    def read_line(self, timeout):
        """Reads one line of the program's output, bounded by timeout seconds."""
        result = []

        def ready():
            line = self.proc.stdout.readline()
            result.append(line.decode("ascii", "replace").strip())
            return True

        # readline blocks; a reader thread keeps the bound.
        thread = threading.Thread(target=ready, daemon=True)
        thread.start()
        thread.join(timeout)
        check(result and result[0], f"{self.name} printed nothing within {timeout:.1f} s")
        return result[0]

    def first_line(self, timeout, expected):
        """The first line a helper prints once it has started (expected(line) holds for it);
        a start that Wine itself failed, which prints another, is made again."""
        while True:
            line = self.read_line(timeout)
            if expected(line):
                return line
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                return line
            os.set_blocking(self.proc.stdout.fileno(), False)
            try:
                rest = self.proc.stdout.read() or b""
            except BlockingIOError:
                rest = b""
            if not self._started_again(line.encode() + rest):
                return line

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    def stop(self):
        if self.running():
            self.proc.kill()
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        self.log.close()


class Session:
    """Display, prefix and programs of one test; use as a context manager."""

    screen_size = (SCREEN_W, SCREEN_H)  # of the display

    def __init__(self, args, case):
        self.args = args
        self.dir = os.path.join(args.work, case)
        self.programs = []
        self.shots = 0  # screenshots are kept in the test's folder, to be looked at
        self.servers = []  # X servers, started in order and stopped in reverse
        self.arch = "win64"  # the prefix's kind; its probe must run in it
        self.base_prefix = args.base_prefix
        self.probe_program = args.probe
        self.prefix = os.path.join(self.dir, "prefix")
        self.app_dir = os.path.join(self.dir, "app")
        self.scr = os.path.join(self.app_dir, "purunimo.scr")
        self.settings_path = os.path.join(self.app_dir, "ぷるにも.ini")
        self.written_settings = None  # what the test last wrote there (None: no file)

    # -- set-up and tear-down ----------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        leftovers = self._stop()
        if leftovers and exc[0] is None:
            raise Failure(f"processes left behind after wineserver -k: {leftovers}")
        return False

    def _start(self):
        if os.path.isdir(self.dir):
            # A run killed in the middle may have left a folder immutable (the read-only
            # folder case); lift that first, or nothing could remove it, ever.
            subprocess.run(["chattr", "-R", "-i", self.dir], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30, check=False)
        shutil.rmtree(self.dir, ignore_errors=True)
        self._place_saver()
        self._clone_prefix()
        self._start_display()
        self.env = dict(os.environ)
        # Without the debugger a crash ends the program at once with a code, instead of
        # waiting on a crash dialog.
        self.env.update(WINEPREFIX=self.prefix, DISPLAY=self.display, WINEARCH=self.arch,
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe=",
                        LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
        self.env.pop("LANGUAGE", None)
        # Mesa's software renderer takes a thread per core for each saver by default; with
        # many tests at once that starves them all.
        self.env.setdefault("LP_NUM_THREADS", "2")
        # A persistent server keeps the platform state (the screen-saver flags live in its
        # volatile registry) between the programs of a test; the first program brings up
        # Wine's own services.
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, timeout=30)
        self.flags()

    def _place_saver(self):
        os.makedirs(self.app_dir)
        shutil.copy2(self.args.scr, self.scr)

    def _clone_prefix(self):
        base = self.base_prefix
        check(os.path.isfile(os.path.join(base, ".purunimo-ready")),
              f"no Wine prefix at {base} (the e2e prefix test makes it)")
        # Hard links make the copy instant; the registry files, which Wine rewrites, are
        # real copies so nothing of this run reaches the shared prefix.
        subprocess.run(["cp", "-al", base, self.prefix], check=True)
        for name in os.listdir(base):
            if name.endswith(".reg"):
                os.unlink(os.path.join(self.prefix, name))
                shutil.copy2(os.path.join(base, name), os.path.join(self.prefix, name))

    def _start_display(self):
        self.display = self._start_x_server(
            ["Xvfb", "-screen", "0", "{}x{}x24".format(*self.screen_size), "-noreset"])

    def _start_x_server(self, argv, env=None):
        """Starts an X server on a display number it picks itself; returns ":N"."""
        server, display = start_x_server(argv, env)
        self.servers.append(server)
        check(display, f"{argv[0]} did not start")
        return display

    def _stop(self):
        with uninterrupted():
            return self._stop_everything()

    def _stop_everything(self):
        for program in reversed(self.programs):
            program.stop()
        leftovers = []
        if os.path.isdir(self.prefix):
            env = dict(os.environ, WINEPREFIX=self.prefix)
            subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
            leftovers = self._await_prefix_processes_gone()
        for server in reversed(self.servers):  # a nested server before its host
            stop_server(server)
        shutil.rmtree(self.prefix, ignore_errors=True)
        try:
            os.unlink(self.scr)  # a copy of the build's; the logs and files beside it stay
        except OSError:
            pass
        return leftovers

    def _prefix_processes(self):
        """Unix processes that run in this test's prefix, found by their environment."""
        marker = f"WINEPREFIX={self.prefix}".encode() + b"\0"
        found = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit() or int(pid) == os.getpid():
                continue
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if marker in f.read() + b"\0":
                        found.append(int(pid))
            except OSError:
                pass
        return found

    def _await_prefix_processes_gone(self):
        deadline = time.monotonic() + 10
        while (pids := self._prefix_processes()) and time.monotonic() < deadline:
            time.sleep(0.1)
        for pid in pids:  # ours, by their prefix: make sure they go, then report them
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        return pids

    # -- programs ------------------------------------------------------------------------

    def locale_env(self, locale):
        """The environment for programs in another Unix locale (another code page than 932)."""
        return dict(self.env, LANG=locale, LC_ALL=locale) if locale else self.env

    def start_saver(self, *arguments, name="saver", locale=None):
        return Program(self, name, [self.scr, *arguments], env=self.locale_env(locale))

    def start_host(self, width=200, height=150, settings_title=False, other_bitness=False):
        """A window of another process; returns (program, its handle)."""
        program = self.args.other_host if other_bitness else self.args.host
        check(program, "no host of the other bitness was given (--other-host)")
        argv = [program] + (["--settings-title"] if settings_title else [])
        host = Program(self, "host", argv + [str(width), str(height)], interactive=True)
        line = host.first_line(START_BOUND, str.isdigit)
        check(line.isdigit(), f"host printed {line!r} instead of its window handle")
        return host, int(line)

    def probe(self, *arguments, locale=None):
        # Output goes through a file: Wine's background services may inherit the handles,
        # and a pipe would then not close when the probe ends.
        for _ in range(WINE_STARTS):
            with tempfile.TemporaryFile(dir=self.dir) as out:
                code = subprocess.run(["wine", self.probe_program, *arguments],
                                      env=self.locale_env(locale), stdin=subprocess.DEVNULL,
                                      stdout=out, stderr=subprocess.STDOUT, timeout=60).returncode
                out.seek(0)
                output = out.read()
            if not wine_did_not_start(code, output):
                break
        text = output.decode("ascii", "replace")
        check(code == 0, f"probe {' '.join(arguments)} failed ({code}): {text}")
        return [parse_words(line) for line in text.splitlines() if line]

    def run_win_tests(self, pattern, env):
        """Runs the Windows-side tests matching pattern in this session (for what only the
        program's own process can measure); fails with their output."""
        check(self.args.win_tests, "no Windows-side test program was given (--win-tests)")
        log = os.path.join(self.dir, "win_tests.log")
        with open(log, "wb") as out:
            code = subprocess.run(["wine", self.args.win_tests, f"--gtest_filter={pattern}"],
                                  env=env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.STDOUT, timeout=120).returncode
        with open(log, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        check(code == 0 and "[  PASSED  ]" in text,
              f"the Windows-side tests {pattern} failed ({code}):\n{text[-3000:]}")
        return text

    def flags(self):
        return self.probe("flags")[0]

    def set_flags(self, running, active):
        self.probe("set-running", str(running))
        return self.probe("set-active", str(active))[0]

    def find(self, caption):
        """The top-level window with this caption (alias main, preview, dialog), or None."""
        window = self.probe("find", caption)[0]
        return window if window["exists"] else None

    def window(self, hwnd):
        return self.probe("window", str(hwnd))[0]

    def children(self, hwnd):
        return self.probe("children", str(hwnd))

    def watch(self, *captions):
        """Starts watching for windows with these captions; see Watcher."""
        return Watcher(self, captions)

    def wait_saver_window(self, saver):
        def shown():
            check(saver.running(),
                  f"the saver ended instead of showing its window ({saver.how_it_ended()})")
            window = self.find("main")
            return window if window and window["visible"] else None

        return wait_for("the saver window", shown, START_BOUND, interval=0.1)

    # -- input and files -----------------------------------------------------------------

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True, timeout=30)

    def write_settings(self, values=None, raw=None):
        """Writes the settings file as the dialog would (Shift-JIS, CRLF), or raw bytes."""
        if raw is None:
            lines = ["[Section]"] + [f"{key}= {value}" for key, value in (values or {}).items()]
            raw = ("\r\n".join(lines) + "\r\n").encode("cp932")
        with open(self.settings_path, "wb") as f:
            f.write(raw)
        self.written_settings = raw

    def read_settings(self):
        """The settings file's bytes, or None when there is none."""
        try:
            with open(self.settings_path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None


class Watcher:
    """Counts top-level windows by caption while something runs, so that even a window
    that exists for a moment is noticed. stop() returns the most seen at once per caption."""

    def __init__(self, session, captions):
        self.program = Program(session, "watcher", [session.probe_program, "watch", *captions],
                               interactive=True)
        check(self.program.first_line(START_BOUND, lambda line: line == "ready") == "ready",
              "the watcher did not start")
        self.captions = captions

    def stop(self):
        self.program.send("stop")
        seen = {}
        for _ in self.captions:
            seen.update(parse_words(self.program.read_line(10)))
        self.program.wait_end(10)
        return seen
