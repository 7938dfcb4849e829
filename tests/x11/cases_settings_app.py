# SPDX-License-Identifier: MIT
# The hack's page in the daemon's settings app (xscreensaver-settings) on a 1024 x 768
# screen: it fits with room to spare, as the daemon's own GL hacks do, and the app's title
# shows the description's author line. The app reads descriptions from one fixed folder
# only, so it runs in a private mount namespace where a copy of that folder holds ours too.
import os
import shutil
import subprocess
import tempfile

from cases_daemon import Skip
from registry import case
from session import check, wait_for

CONFIG = "/usr/share/xscreensaver/config"
SCREEN_HEIGHT = 768
# The daemon's own GL hacks' pages here (lavalite: 608 pixels) are the measure.
TALLEST = 640
# Where the app's main window puts its "Settings..." button at 1024 x 768 (Debian 12's app).
SETTINGS_BUTTON = (813, 540)


def windows(session, title):
    """(width, height) of each window of that title that is more than a placeholder."""
    tree = session.run(["xwininfo", "-root", "-tree"]).stdout.decode()
    sizes = []
    for line in tree.splitlines():
        if f'"{title}"' in line:
            width, height = line.split()[-2].split("+")[0].split("x")
            if int(width) > 1:
                sizes.append((int(width), int(height)))
    return sizes


@case("settings_app.the_hack_s_page_fits_a_768_pixel_screen")
def settings_page(session):
    if os.geteuid() != 0 or not shutil.which("unshare") or not shutil.which("xscreensaver-settings"):
        raise Skip("needs root (a private mount namespace, the app run as nobody) and the app")
    work = tempfile.mkdtemp(prefix="purunimo-x11-settings-")
    session.on_exit(lambda: shutil.rmtree(work, ignore_errors=True))
    os.chmod(work, 0o755)
    config, home = os.path.join(work, "config"), os.path.join(work, "home")
    shutil.copytree(CONFIG, config)
    shutil.copy(session.args.xml, os.path.join(config, "purunimo.xml"))
    os.makedirs(home)
    with open(os.path.join(home, ".xscreensaver"), "w") as f:
        f.write("mode: one\nselected: 0\nsplash: False\n"
                "programs: GL: purunimo --root \\n\\\n\n")
    for path in (home, os.path.join(home, ".xscreensaver")):
        os.chown(path, 65534, 65534)
    inside = (f"mount --make-rprivate / && mount --bind {config} {CONFIG} && "
              f"exec runuser -u nobody -- env HOME={home} DISPLAY={session.env['DISPLAY']} "
              "xscreensaver-settings")
    session.start("settings-app", ["unshare", "-m", "sh", "-c", inside])

    title = "XScreenSaver: Purunimo Settings"
    wait_for("the app's main window", lambda: (1024, 656) in windows(session, title) or
             any(h > 500 and w == 1024 for w, h in windows(session, title)), 30, interval=0.3)
    session.run(["xdotool", "mousemove", *map(str, SETTINGS_BUTTON), "click", "1"])
    wait_for("the hack's page", lambda: len(windows(session, title)) > 1, 30, interval=0.3)
    pages = [size for size in windows(session, title) if size[0] < 1024]
    check(len(pages) == 1, f"the windows titled {title!r}: {windows(session, title)}")
    width, height = pages[0]
    check(height <= TALLEST and height < SCREEN_HEIGHT,
          f"the page is {width} x {height}, taller than {TALLEST} on a {SCREEN_HEIGHT}-pixel screen")
