# SPDX-License-Identifier: MIT
# Loading cases: libraries named as the ones the saver draws with, planted beside the .scr
# (as a downloads folder may hold them), are never loaded, in any mode; and without the
# system's OpenGL or GLU the saver shows its background and still ends on a key.
import os
import shutil

import cases_dialog
import cases_preview
import cases_saver
import screen
from harness import check
from registry import cases

PLANTED = ("opengl32.dll", "glu32.dll", "msimg32.dll")


def plant(session):
    """Copies the marker library beside the saver under each name. A load by path first
    shows that the marker works in this prefix."""
    check(session.args.marker_dll, "the loading cases need --marker-dll")
    for name in PLANTED:
        shutil.copy2(session.args.marker_dll, os.path.join(session.app_dir, name))
    control = os.path.join(session.app_dir, "glu32.dll")
    loaded = session.probe("load", "Z:" + control.replace("/", "\\"))[0]
    check(loaded["loaded"] == 1 and markers(session),
          f"the marker library does not mark a load by its path: {loaded}")
    for marker in markers(session):
        os.unlink(os.path.join(session.app_dir, marker))


def markers(session):
    """{marker file: the program that loaded the library}; the name is spelled as the
    loader was asked for it."""
    found = {}
    for name in os.listdir(session.app_dir):
        if name.endswith(".loaded"):
            with open(os.path.join(session.app_dir, name), "rb") as f:
                found[name] = f.read().decode("utf-16-le", "replace")
    return found


def run_saver_mode(session):
    saver = cases_saver.run_saver(session)
    cases_saver.surface_shot(session, screen.GREEN)  # drawn with the system's OpenGL
    cases_saver.end_saver(session, saver)


def run_dialog_mode(session):
    dialog = cases_dialog.open_dialog(session)
    dialog.press(cases_dialog.CANCEL_BUTTON, "the dialog after Cancel")


def run_preview_mode(session):
    host, hwnd = session.start_host(152, 112)
    preview = session.start_saver("/p", str(hwnd))
    cases_preview.preview_child(session, hwnd, preview)
    host.send("exit")
    host.wait_end(10)
    preview.wait_end(10, "the preview after its host ended")


def planted_row(session, run):
    plant(session)
    try:
        run(session)
    finally:
        # Reported first: a planted library bound in place of the system's breaks the run.
        loaded = markers(session)
        check(not loaded, f"planted libraries were loaded (by the program named): {loaded}")


cases("loading.planted_beside_the_saver", {
    "saver": run_saver_mode,
    "dialog": run_dialog_mode,
    "preview": run_preview_mode,
}, planted_row)


def without_row(session, library):
    session.env["WINEDLLOVERRIDES"] += f";{library}=d"  # as if the system had none
    saver = cases_saver.run_saver(session, {"色調": 2})
    cases_saver.background_only(session, saver, f"without-{library}")


cases("loading.without_system", {"opengl32": "opengl32", "glu32": "glu32"}, without_row)
