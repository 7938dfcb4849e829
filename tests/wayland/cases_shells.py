# SPDX-License-Identifier: MIT
# Without a layer shell (hidden from the program, as GNOME's compositor has none): a
# fullscreen xdg-shell window on each output, with one line saying so, ended by a key.
# Without any shell, without the compositor global or without shared memory: one line and
# status 1.
from cases_saver import END_BOUND, pictures_on_every_output
from compositor import check
from registry import case, cases


def hiding(session, interfaces):
    return dict(session.env, PURUNIMO_WAYLAND_HIDE=",".join(interfaces))


@case("shells.without_a_layer_shell_a_fullscreen_window_on_each_output")
def fallback(session):
    saver = session.saver("--tone", "2", env=hiding(session, ["zwlr_layer_shell_v1"]))
    pictures_on_every_output(session, 2)
    session.key()
    status = saver.wait_end(END_BOUND, "the saver after a key")
    lines = saver.output().splitlines()
    check(status == 0 and len(lines) == 1 and "xdg-shell" in lines[0],
          f"status {status}: {saver.output()!r}")


MISSING = {
    "any_shell": (["zwlr_layer_shell_v1", "xdg_wm_base"], "neither a layer shell nor xdg-shell"),
    "wl_compositor": (["wl_compositor"], "no wl_compositor"),
    "wl_shm": (["wl_shm"], "no wl_shm"),
}


def missing(session, row):
    hidden, message = row
    saver = session.saver(env=hiding(session, hidden))
    status = saver.wait_end(END_BOUND)
    lines = saver.output().splitlines()
    check(status == 1 and len(lines) == 1 and message in lines[0],
          f"status {status}: {saver.output()!r}")


cases("shells.one_line_and_status_1_without", MISSING, missing)
