# SPDX-License-Identifier: MIT
# Start-up cases: what each shape of command line opens, whether the settings are read,
# what the screen-saver flags say, and the refusal to start beside a running instance.
import screen
from harness import (INPUT_END_BOUND, QUICK_END_BOUND, SCREEN_H, SCREEN_W, START_BOUND, check,
                     wait_for)
from registry import case, cases

TONE_RED = {"色調": 0}


def wait_background(session, colour, what):
    """Waits until the four corners of the screen show colour."""
    def shows():
        return all(c == colour for c in screen.capture(session.env).corners())

    wait_for(what, shows, 20, interval=0.2)


WS_CAPTION, WS_THICKFRAME, WS_SYSMENU, WS_BORDER = 0xC00000, 0x40000, 0x80000, 0x800000
WS_EX_TOPMOST = 0x8


def check_saver_window(window):
    """Covers the whole screen, above other windows, without frame or caption bar."""
    rect = (window["left"], window["top"], window["right"], window["bottom"])
    check(rect == (0, 0, SCREEN_W, SCREEN_H), f"the saver window covers {rect}")
    frame = window["style"] & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_BORDER)
    check(frame == 0, f"the saver window has frame or caption styles {frame:#x}")
    check(window["exstyle"] & WS_EX_TOPMOST, "the saver window is not topmost")


def saver_row(session, arguments):
    announced = bool(arguments)  # every saver row but the empty one has the mode "S"
    session.write_settings(TONE_RED)
    session.set_flags(running=0, active=0)
    watcher = session.watch("main", "preview", "dialog")
    saver = session.start_saver(*arguments)
    check_saver_window(session.wait_saver_window(saver))
    wait_background(session, screen.RED, "the tone of the settings file (red) on screen")
    during = session.flags()
    check(during["running"] == int(announced),
          f"while the saver runs the running flag is {during['running']}, "
          f"expected {int(announced)}")
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press")
    after = session.flags()
    check(after == {"running": 0, "active": 1},
          f"after the saver the flags are {after}, expected running 0 and active 1")
    seen = watcher.stop()
    check(seen == {"main": 1, "preview": 0, "dialog": 0}, f"windows seen: {seen}")
    check(session.read_settings() == session.written_settings,
          "the saver changed its settings file")


@case("start.western_code_page_reads_the_same_file")
def western_code_page(session):
    # Code page 1252 cannot spell the file's name or keys; the program still finds the
    # Shift-JIS file that a Japanese system wrote.
    acp = session.probe("codepage", locale="C.UTF-8")[0]["acp"]
    check(acp == 1252, f"the Western locale gives code page {acp}")
    session.write_settings({"色調": 2})
    saver = session.start_saver("/s", locale="C.UTF-8")
    session.wait_saver_window(saver)
    wait_background(session, screen.BLUE, "the tone of the settings file (blue) on screen")
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press")


def quick_end_row(session, arguments):
    session.write_settings(TONE_RED)
    session.set_flags(running=0, active=0)
    watcher = session.watch("main", "preview")
    saver = session.start_saver(*arguments)
    saver.wait_end(QUICK_END_BOUND, f"the program started with {arguments}")
    seen = watcher.stop()
    check(seen == {"main": 0, "preview": 0}, f"windows seen: {seen}")
    check(session.read_settings() == session.written_settings, "the settings file changed")
    flags = session.flags()
    check(flags == {"running": 0, "active": 0}, f"the flags changed to {flags}")


cases("start", {
    "empty": [],
    "s_lower": ["/s"],
    "s_upper": ["/S"],
    "dash_s": ["-s"],
    "s_followed_by_text": ["/s", "extra"],
}, saver_row)

def dialog_row(session, arguments):
    session.write_settings(TONE_RED)
    session.set_flags(running=0, active=0)
    watcher = session.watch("main", "preview")
    program = session.start_saver(*arguments)

    def shown():
        check(program.running(),
              "the program ended instead of showing the settings dialog "
              f"({program.how_it_ended()})")
        window = session.find("dialog")
        return window if window and window["visible"] else None

    dialog = wait_for("the settings dialog", shown, START_BOUND, interval=0.1)
    check(dialog["parent"] == 0, "the settings dialog has a parent window")
    session.probe("close", str(dialog["hwnd"]))
    program.wait_end(QUICK_END_BOUND, "the program after its settings dialog was closed")
    seen = watcher.stop()
    check(seen == {"main": 0, "preview": 0}, f"windows seen beside the dialog: {seen}")
    check(session.read_settings() == session.written_settings,
          "closing the dialog without OK changed the settings file")
    flags = session.flags()
    check(flags == {"running": 0, "active": 0}, f"the flags changed to {flags}")


cases("start", {
    "c_lower": ["/c"],
    "c_upper": ["/C"],
    "c_with_handle": ["/c:1234"],
    "dash_c": ["-c"],
}, dialog_row)

cases("start", {
    "a_with_handle": ["/a", "1234"],
    "single_character": ["s"],
    "other_text": ["/x"],
}, quick_end_row)


@case("start.empty_keeps_announcement")
def empty_keeps_announcement(session):
    # Another saver's announcement stays as it was: an empty command line neither makes
    # nor withdraws it.
    session.set_flags(running=1, active=0)
    saver = session.start_saver()
    session.wait_saver_window(saver)
    check(session.flags()["running"] == 1, "the running announcement was withdrawn at start")
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press")
    after = session.flags()
    check(after == {"running": 1, "active": 1}, f"after the saver the flags are {after}")


@case("refuse.beside_saver")
def refuse_beside_saver(session):
    # The host comes first: a window opened later would take the focus from the saver.
    host, hwnd = session.start_host()
    first = session.start_saver("/s", name="first")
    window = session.wait_saver_window(first)
    watcher = session.watch("main", "preview")
    for arguments in (["/s"], [], ["/c"], ["/p", str(hwnd)], ["/x"]):
        second = session.start_saver(*arguments, name="second")
        second.wait_end(QUICK_END_BOUND, f"a second instance started with {arguments}")
        check(first.running(), f"the first saver ended when {arguments} was started")
        check(session.find("main")["hwnd"] == window["hwnd"], "the saver window changed")
        check(not session.children(hwnd), f"{arguments} placed a window in the host")
    seen = watcher.stop()
    check(seen == {"main": 1, "preview": 0}, f"windows seen beside the saver: {seen}")
    session.xdotool("key", "a")
    first.wait_end(INPUT_END_BOUND, "the first saver after a key press")


def refuse_beside_dialog(session, real_dialog):
    if real_dialog:
        dialog = session.start_saver("/c", name="dialog")
        wait_for("the settings dialog", lambda: session.find("dialog"), START_BOUND, 0.1)
    else:
        session.start_host(settings_title=True)  # a window that merely has the dialog's caption
    host, hwnd = session.start_host()
    watcher = session.watch("main", "preview", "dialog")
    for arguments in (["/s"], [], ["/c"], ["/p", str(hwnd)]):
        saver = session.start_saver(*arguments)
        saver.wait_end(QUICK_END_BOUND, f"a start with {arguments} beside the settings dialog")
        check(not session.children(hwnd), f"{arguments} placed a window in the host")
    seen = watcher.stop()
    check(seen == {"main": 0, "preview": 0, "dialog": 1}, f"windows seen beside the dialog: {seen}")
    if real_dialog:
        check(dialog.running(), "the settings dialog ended")


cases("refuse", {
    "beside_dialog_caption": False,
    "beside_settings_dialog": True,
}, refuse_beside_dialog)


@case("refuse.two_saver_starts_at_once")
def two_saver_starts_at_once(session):
    # Both pass the caption test at the same instant; the instance claim lets one through.
    # Each round starts the pair anew, since one start may by chance come late enough for
    # the caption test alone.
    session.write_settings(TONE_RED)
    for round_ in range(3):
        watcher = session.watch("main")
        pair = [session.start_saver("/s", name=f"saver{round_}{i}") for i in (0, 1)]
        def shown():
            window = session.find("main")
            return window if window and window["visible"] else None

        wait_for("a saver window", shown, START_BOUND, interval=0.1)
        ended = wait_for("one of the two starts to end by itself",
                         lambda: [p for p in pair if not p.running()], QUICK_END_BOUND)
        check(len(ended) == 1, f"round {round_}: both starts ended")
        ended[0].wait_end(1, "the refused start")
        seen = watcher.stop()
        check(seen == {"main": 1}, f"round {round_}: saver windows seen {seen}")
        # One key ends the one saver there is.
        session.xdotool("key", "a")
        for saver in pair:
            saver.wait_end(INPUT_END_BOUND + 4, "the saver after a key press")
