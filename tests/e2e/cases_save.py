# SPDX-License-Identifier: MIT
# The dialog's OK killed at each file event of its save (inotify on the saver's folder), on
# the platform's profile service (Japanese locale) and on the program's own writer (another
# locale): every time the file holds all seven old values or all seven new ones, and what a
# killed save leaves beside it is gone after the next save.
import ctypes
import os
import select
import signal
import struct
import threading

from cases_dialog import DIALOG_END_BOUND, KEYS, OK_BUTTON, file_values, open_dialog
from harness import check
from registry import CASES, cases

# Texts the dialog changes on OK without a touch: floored, rounded, or set to the bar's minimum.
OLD = ["0.5", "45", "0.5", "400", "30.5", "21.5", "12.5"]
NEW = ["0", "5", "0", "10", "30", "22", "12"]
IN_ALL_EVENTS, IN_NONBLOCK, IN_CLOEXEC = 0xFFF, 0o4000, 0o2000000


class FolderEvents:
    """Counts the file events on the settings file and its temporary copy while a save runs,
    and kills the process at the n-th (never when n is 0)."""

    def __init__(self, folder, name, pid, n):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(IN_NONBLOCK | IN_CLOEXEC)
        check(self.fd >= 0, "inotify_init1 failed")
        check(libc.inotify_add_watch(self.fd, os.fsencode(folder), IN_ALL_EVENTS) >= 0,
              "inotify_add_watch failed")
        self.name, self.pid, self.n = os.fsencode(name), pid, n
        self.count, self.killed_at = 0, None
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.done.is_set():
            if not select.select([self.fd], [], [], 0.05)[0]:
                continue
            data = os.read(self.fd, 65536)
            at = 0
            while at < len(data):
                _, _, _, length = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + length].rstrip(b"\0")
                at += 16 + length
                if not name.startswith(self.name):
                    continue
                self.count += 1
                if self.count == self.n and self.killed_at is None:
                    os.kill(self.pid, signal.SIGKILL)
                    self.killed_at = self.count

    def stop(self):
        self.done.set()
        self.thread.join()
        os.close(self.fd)


def texts(session):
    values = file_values(session)
    return [values.get(k) for k in KEYS]


def save(session, locale, n):
    """One OK of the dialog over the old file, killed at event n; (events, killed, texts)."""
    raw = ("[Section]\r\n" + "".join(f"{k}={v}\r\n" for k, v in zip(KEYS, OLD))).encode("cp932")
    dialog = open_dialog(session, raw=raw, locale=locale)
    folder = os.path.dirname(session.settings_path)
    events = FolderEvents(folder, os.path.basename(session.settings_path), dialog.program.proc.pid,
                          n)
    try:
        dialog.click(dialog.button_centre(OK_BUTTON))
        code = dialog.program.proc.wait(timeout=DIALOG_END_BOUND)
    finally:
        events.stop()
    # A kill at the last event may come when the process has just ended by itself.
    check(code in ((-signal.SIGKILL, 0) if events.killed_at else (0,)),
          f"the dialog ended with {code} after {events.count} events")
    return events.count, events.killed_at is not None, texts(session)


def beside(session):
    """Files in the saver's folder other than the saver, the settings file and the logs."""
    folder = os.path.dirname(session.settings_path)
    ours = {os.path.basename(session.scr), os.path.basename(session.settings_path)}
    return sorted(f for f in os.listdir(folder) if f not in ours and not f.endswith(".log"))


def killed_at_each_event(session, locale):
    total, _, after = save(session, locale, 0)
    check(after == NEW, f"OK wrote {after}")
    check(total > 0, "no file event seen")
    outcomes = {"old": 0, "new": 0, "left": 0}
    for n in range(1, total + 1):
        session.write_settings(raw=b"")  # the next run writes its own old file
        _, killed, after = save(session, locale, n)
        check(after in (OLD, NEW), f"killed at event {n} of {total}: the file holds {after}")
        outcomes["old" if after == OLD else "new"] += 1
        left = beside(session)
        check(left in ([], [os.path.basename(session.settings_path) + ".tmp"]),
              f"killed at event {n}: beside the file {left}")
        outcomes["left"] += bool(left)
    # A save after all that finds whatever the last death left and removes it.
    _, _, after = save(session, locale, 0)
    check(after == NEW and beside(session) == [], f"the last save: {after}, beside {beside(session)}")
    print(f"{total} events; killed at each: {outcomes['old']} old, {outcomes['new']} new, "
          f"{outcomes['left']} left a temporary copy")


SWEEP = "dialog.ok_killed_at_each_file_event"
cases(SWEEP, {"platform": None, "ours": "C.UTF-8"}, killed_at_each_event)
for name in (f"{SWEEP}.platform", f"{SWEEP}.ours"):
    CASES[name].deadline = 840  # a dialog for each event; ctest's timeout is set above it
