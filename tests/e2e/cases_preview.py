# SPDX-License-Identifier: MIT
# Preview cases: the preview window becomes a child of another process's window, takes its
# size, and its process ends with that window; requests without a usable window end at once.
from harness import (HOST_END_BOUND, INPUT_END_BOUND, QUICK_END_BOUND, START_BOUND, check,
                     wait_for)
from registry import case, cases

WS_CHILD = 0x40000000

# A file that would wreck the saver (a tone and grid size out of range, a zero lump, junk
# bytes): the preview reads no settings, so it must not care.
GARBAGE_SETTINGS = ("[Section]\r\n色調=9\r\nグリッドサイズ=40000\r\nこぶの大きさ1=0\r\n"
                    "\x00\x01junk").encode("cp932") + b"\xff\xfe\x81\r\n"


def preview_child(session, hwnd, preview):
    def placed():
        check(preview.running(),
              f"the preview ended before it was placed ({preview.how_it_ended()})")
        # Shown only once it is a child in its place, so wait for that, not just for the link.
        found = [w for w in session.children(hwnd)
                 if w["title"] == "Preview_Window" and w["visible"]]
        return found[0] if found else None

    return wait_for("the preview window inside the host", placed, START_BOUND, interval=0.1)


def preview_row(session, row):
    arguments, host_end, other_bitness = row
    session.write_settings(raw=GARBAGE_SETTINGS)
    # Not the usual 152 by 112: the size must follow.
    host, hwnd = session.start_host(200, 150, other_bitness=other_bitness)
    watcher = session.watch("main")
    preview = session.start_saver(*[a.format(hwnd=hwnd) for a in arguments])
    child = preview_child(session, hwnd, preview)
    target = session.window(hwnd)
    check(child["parent"] == hwnd, f"the preview's parent is {child['parent']}, not {hwnd}")
    check(child["style"] & WS_CHILD, f"the preview's style {child['style']:#x} lacks WS_CHILD")
    client = (target["client_left"], target["client_top"], target["client_w"], target["client_h"])

    def covers(window):
        return (window["left"], window["top"], window["right"] - window["left"],
                window["bottom"] - window["top"])

    # The host may still be settling its own size when the preview first reads it; the
    # preview follows its box within a check or two.
    def fills_host():
        found = [w for w in session.children(hwnd) if w["title"] == "Preview_Window"]
        return found[0] if found and covers(found[0]) == client else None

    child = wait_for(f"the preview to cover the host's client area {client}", fills_host, 3,
                     interval=0.1)
    check(child["visible"], "the preview window is not shown")
    check(preview.running(), "the preview ended while its host was open")
    if host_end == "destroy":
        host.send("destroy")
        check(host.read_line(10) == "destroyed", "the host did not destroy its window")
        preview.wait_end(HOST_END_BOUND, "the preview after its host window was destroyed")
    else:
        host.send("exit")
        host.wait_end(10)
        preview.wait_end(HOST_END_BOUND, "the preview after its host process ended")
    check(watcher.stop() == {"main": 0}, "a saver window appeared in preview mode")
    check(session.read_settings() == GARBAGE_SETTINGS, "the preview changed the settings file")


cases("preview", {
    "p_space_host_destroyed": (["/p", "{hwnd}"], "destroy", False),
    "p_upper_host_exits": (["/P", "{hwnd}"], "exit", False),
    "p_colon_host_destroyed": (["/p:{hwnd}"], "destroy", False),
    "host_of_other_bitness_destroyed": (["/p", "{hwnd}"], "destroy", True),
    "host_of_other_bitness_exits": (["/p", "{hwnd}"], "exit", True),
}, preview_row)


@case("preview.without_usable_window")
def preview_without_window(session):
    host, dead = session.start_host()
    host.send("destroy")
    check(host.read_line(10) == "destroyed", "the host did not destroy its window")
    check(not session.window(dead)["exists"], "the destroyed window still exists")
    watcher = session.watch("main")
    for arguments in (["/p", "0"], ["/p", "junk"], ["/p", str(dead)], ["/p"]):
        preview = session.start_saver(*arguments)
        preview.wait_end(QUICK_END_BOUND, f"the preview started with {arguments}")
    check(watcher.stop() == {"main": 0}, "a saver window appeared in preview mode")


@case("preview.saver_starts_beside_it")
def saver_beside_preview(session):
    # The display settings keep their preview running while they start the saver itself.
    host, hwnd = session.start_host()
    preview = session.start_saver("/p", str(hwnd), name="preview")
    preview_child(session, hwnd, preview)
    saver = session.start_saver("/s")
    session.wait_saver_window(saver)
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press")
    check(preview.running(), "the preview ended with the saver")
    host.send("destroy")
    preview.wait_end(HOST_END_BOUND, "the preview after its host window was destroyed")
