# SPDX-License-Identifier: MIT
# Installer cases: a silent install into the user's own programs folder of a fresh prefix
# (the .scr of the prefix's bitness, selected as the screen saver, the uninstaller listed),
# the installed saver and dialog, a reinstall that keeps the settings, the silent uninstall
# that gives back the previous choice and keeps the settings for the next install, the
# question whether to keep them, every page's texts whole in English and Japanese at 96
# and 144 dpi, and an install folder that cannot be written.
import os
import shutil
import struct
import subprocess
import time

import cases_dialog
import screen
from cases_dpi import set_dpi
from harness import INPUT_END_BOUND, START_BOUND, Program, Session, check, parse_words, wait_for
from registry import CASES

DESKTOP = r"HKCU\Control Panel\Desktop"
UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Purunimo"
OTHER_SAVER = r"C:\windows\system32\other.scr"
INSTALL_BOUND = 60.0  # a silent install or uninstall, Wine's start included
MACHINE = {"win64": 0x8664, "win32": 0x14C}
INSTALLED = ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "purunimo.scr", "uninstall.exe"]
DIALOG_CLASS = "#32770"  # the installer's window and its message boxes
WS_DISABLED = 0x08000000
IDNO = 7


class InstallSession(Session):
    """A fresh prefix of the given kind, with nothing placed in it: the installer does that.
    app_dir, scr and settings_path name the installed files."""

    arch_wanted = "win64"

    def __init__(self, args, case):
        super().__init__(args, case)
        self.arch = self.arch_wanted
        if self.arch == "win32":
            self.base_prefix, self.probe_program = args.base_prefix32, args.probe32
        check(args.installer and args.version, "install cases need --installer and --version")
        self.installer = args.installer

    def _place_saver(self):
        os.makedirs(self.dir)

    def _clone_prefix(self):
        super()._clone_prefix()
        users = [u for u in os.listdir(os.path.join(self.prefix, "drive_c", "users"))
                 if u.lower() != "public"]
        check(len(users) == 1, f"the prefix's user folders: {users}")
        # The user's own programs folder (FOLDERID_UserProgramFiles) and ours in it.
        self.win_dir = rf"C:\users\{users[0]}\AppData\Local\Programs\Purunimo"
        self.app_dir = os.path.join(self.prefix, "drive_c", "users", users[0], "AppData",
                                    "Local", "Programs", "Purunimo")
        self.scr = os.path.join(self.app_dir, "purunimo.scr")
        self.settings_path = os.path.join(self.app_dir, "ぷるにも.ini")

    # -- the registry, through Wine's own reg.exe -----------------------------------------

    def reg(self, *arguments):
        return subprocess.run(["wine", "reg", *arguments], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=60).returncode

    def key(self, key):
        """The string and DWORD values of a key as {name: text or int}, or None without it."""
        path = os.path.join(self.dir, "export.reg")
        if os.path.exists(path):
            os.unlink(path)
        if self.reg("export", key, "Z:" + path.replace("/", "\\"), "/y") != 0:
            return None
        with open(path, "rb") as f:
            text = f.read().decode("utf-16")
        values = {}
        for line in text.splitlines():
            if not line.startswith('"') or '"=' not in line:
                continue
            name, _, data = line[1:].partition('"=')
            if data.startswith('"'):
                values[name] = data[1:-1].replace('\\"', '"').replace("\\\\", "\\")
            elif data.startswith("dword:"):
                values[name] = int(data[6:], 16)
        return values

    def desktop(self, name):
        return (self.key(DESKTOP) or {}).get(name)

    def set_desktop(self, name, value):
        if value is None:
            self.reg("delete", DESKTOP, "/v", name, "/f")
        else:
            check(self.reg("add", DESKTOP, "/v", name, "/d", value, "/f") == 0, f"reg add {name}")

    # -- installing and uninstalling ------------------------------------------------------

    def run_installer(self, name="installer"):
        """Runs the installer silently; returns its exit code."""
        with open(os.path.join(self.dir, f"{name}.log"), "ab") as log:
            return subprocess.run(["wine", self.installer, "/S"], env=self.env,
                                  stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                  timeout=INSTALL_BOUND).returncode

    def install(self):
        code = self.run_installer()
        check(code == 0, f"the silent install ended with code {code}")

    def uninstall(self, quiet=True, locale=None, walk_pages=None):
        """Runs the listed uninstall as the system would, the quiet one or the one with pages
        (gone through by walk_pages). The uninstaller copies itself to the temporary folder,
        starts that copy and returns at once, so the files are awaited. What is left in the
        install folder, which goes with its last file."""
        entry = self.key(UNINSTALL)
        check(entry is not None, "no uninstaller entry to run")
        command = entry["QuietUninstallString" if quiet else "UninstallString"]
        exe, _, arguments = command[1:].partition('"')
        started = time.monotonic()
        with open(os.path.join(self.dir, "uninstaller.log"), "ab") as log:
            code = subprocess.run(["wine", exe, *arguments.split()], env=self.locale_env(locale),
                                  stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                  timeout=INSTALL_BOUND).returncode
        returned = time.monotonic() - started
        check(code == 0, f"the uninstaller ended with code {code}")
        if walk_pages:
            walk_pages()

        def gone():
            return not any(os.path.exists(os.path.join(self.app_dir, f)) for f in INSTALLED)

        wait_for("the installed files to go", gone, INSTALL_BOUND, interval=0.1)
        wait_for("the uninstaller entry to go", lambda: self.key(UNINSTALL) is None, 10)
        # The folder goes last, and only when nothing is left in it.
        wait_for("the install folder to go or to hold what is left",
                 lambda: not os.path.isdir(self.app_dir) or os.listdir(self.app_dir), 10)
        print(f"the uninstaller returned after {returned:.2f} s, the files were gone after "
              f"{time.monotonic() - started:.2f} s")
        return sorted(os.listdir(self.app_dir)) if os.path.isdir(self.app_dir) else None

    # -- the installer's pages ------------------------------------------------------------

    def fit(self, hwnd):
        """Every text control of the window with whether its text fits, measured inside the
        (32-bit) installer by the hook library the 32-bit probe loads there."""
        library = "Z:" + self.args.text_fit32.replace("/", "\\")
        with open(os.path.join(self.dir, "fit.log"), "w+b") as out:
            code = subprocess.run(["wine", self.args.probe32, "fit", str(hwnd), library],
                                  env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.STDOUT, timeout=60).returncode
            out.seek(0)
            text = out.read().decode("ascii", "replace")
        check(code == 0, f"the texts of window {hwnd} could not be measured ({code}): {text}")
        return [parse_words(line) for line in text.splitlines() if "=" in line]

    def walk(self, what, answer="Return"):
        """Goes through the pages of the installer's or uninstaller's window to its end, each
        with Return (its default button; a question with answer), checking on every page,
        message boxes included, that each text fits its control. The pages' texts."""
        pages, seen = [], None

        def next_page():
            window = self.probe("find-class", DIALOG_CLASS)[0]
            if not window["exists"]:
                return "gone" if pages else None
            controls = [c for c in self.children(window["hwnd"]) if c["visible"]]
            texts = [c["title"] for c in controls]
            busy = any(c["id"] == 1 and c["style"] & WS_DISABLED for c in controls)
            settled = texts == poll.get("texts") and texts != seen and not busy
            poll["texts"] = texts
            return (window, texts, controls) if settled else None

        poll = {}
        while (page := wait_for(f"the next page of {what}", next_page, START_BOUND, 0.3)) != "gone":
            window, seen, controls = page
            cut = [c for c in self.fit(window["hwnd"]) if c.get("fits") != 1]
            check(not cut, f"on the page of {what} showing {seen}, texts do not fit: {cut}")
            pages.append(seen)
            question = any(c["id"] == IDNO and c["class"] == "Button" for c in controls)
            self.xdotool("key", answer if question else "Return")
        return pages


class InstallSession32(InstallSession):
    arch_wanted = "win32"


def install_case(name, session=InstallSession):
    def register(function):
        function.session = session
        CASES[f"install.{name}"] = function
        return function

    return register


def pe_machine(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    offset, = struct.unpack_from("<I", data, 0x3C)
    return struct.unpack_from("<H", data, offset + 4)[0]


def file_version(path):
    """The fixed file and product versions of a program's version resource, as "a.b.c.d"."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    check(at >= 0, f"{path} has no version resource")
    words = struct.unpack_from("<6I", data, at)[2:]

    def text(high, low):
        return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"

    return text(words[0], words[1]), text(words[2], words[3])


def check_installed(session):
    """The installed files, the selection and the uninstaller entry after an install."""
    check(sorted(os.listdir(session.app_dir)) ==
          ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "purunimo.scr", "uninstall.exe"],
          f"the install folder holds {os.listdir(session.app_dir)}")
    machine = pe_machine(session.scr)
    check(machine == MACHINE[session.arch],
          f"a {session.arch} prefix got the .scr for machine {machine:#x}")
    want = f"{session.args.version}.0"
    check(file_version(session.scr) == (want, want),
          f"the saver's version resource says {file_version(session.scr)}, not {want}")
    saver = rf"{session.win_dir}\purunimo.scr"
    selected = session.desktop("SCRNSAVE.EXE") or ""
    check(selected.lower() == saver.lower(), f"the selected screen saver is {selected!r}")
    check(session.flags()["active"] == 1, "the screen saver is not active")
    entry = session.key(UNINSTALL)
    check(entry is not None, "no uninstaller entry")
    expected = {"DisplayVersion": session.args.version, "Publisher": "Purunimo team",
                "InstallLocation": session.win_dir,
                "UninstallString": rf'"{session.win_dir}\uninstall.exe"',
                "QuietUninstallString": rf'"{session.win_dir}\uninstall.exe" /S'}
    got = {k: entry.get(k) for k in expected}
    check(got == expected, f"the uninstaller entry holds {entry}")
    check("ぷるにも" in entry.get("DisplayName", ""), f"the entry's name is {entry}")


def saver_runs_and_ends(session):
    saver = session.start_saver("/s")
    session.wait_saver_window(saver)
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the installed saver after a key press")


@install_case("selects_runs_and_uninstalls")
def selects_runs_and_uninstalls(session):
    session.set_desktop("SCRNSAVE.EXE", OTHER_SAVER)
    session.set_desktop("ScreenSaveActive", "0")
    session.install()
    check_installed(session)
    saver_runs_and_ends(session)
    left = session.uninstall()
    check(left is None, f"without settings the install folder stays, holding {left}")
    check(session.desktop("SCRNSAVE.EXE") == OTHER_SAVER,
          f"after the uninstall the screen saver is {session.desktop('SCRNSAVE.EXE')!r}")
    check(session.desktop("ScreenSaveActive") == "0", "the screen saver's activity is not back")


@install_case("over_earlier_keeps_settings")
def over_earlier_keeps_settings(session):
    session.set_desktop("SCRNSAVE.EXE", None)  # none chosen before
    session.install()
    dialog = cases_dialog.open_dialog(session)
    point = cases_dialog.TONE_MARK[0]
    dialog.click(dialog.panel(point[0] + 5, point[1] + 5))  # red: not the defaults
    dialog.press(cases_dialog.OK_BUTTON, "the installed dialog after OK")
    written = session.read_settings()
    check(written is not None and "色調=0" in written.decode("cp932"),
          f"the installed dialog's OK wrote {written!r}")
    session.install()
    check(session.read_settings() == written, f"the reinstall left {session.read_settings()!r}")
    check(os.path.isfile(session.scr), "the reinstall left no saver")
    # The reinstall found ours selected and did not take it for the previous choice.
    session.uninstall()
    check(session.desktop("SCRNSAVE.EXE") is None,
          f"after the uninstall the screen saver is {session.desktop('SCRNSAVE.EXE')!r}")


@install_case("uninstall_keeps_a_later_choice")
def uninstall_keeps_a_later_choice(session):
    session.install()
    session.set_desktop("SCRNSAVE.EXE", OTHER_SAVER)  # the user chose another one since
    session.uninstall()
    check(session.desktop("SCRNSAVE.EXE") == OTHER_SAVER,
          f"the uninstall changed the choice to {session.desktop('SCRNSAVE.EXE')!r}")


def blocked_install(session, run):
    """An install folder that cannot be written: exit code 2, nothing installed or changed."""
    session.set_desktop("SCRNSAVE.EXE", OTHER_SAVER)
    os.makedirs(session.app_dir)
    # Root ignores a folder's mode bits; an immutable folder refuses even root.
    subprocess.run(["chattr", "+i", session.app_dir], check=True, timeout=10)
    try:
        code = run(session)
    finally:
        subprocess.run(["chattr", "-i", session.app_dir], check=True, timeout=10)
    check(code == 2, f"the install into an unwritable folder ended with code {code}")
    check(os.listdir(session.app_dir) == [], f"it left {os.listdir(session.app_dir)}")
    check(session.key(UNINSTALL) is None, "it registered an uninstaller")
    check(session.desktop("SCRNSAVE.EXE") == OTHER_SAVER, "it changed the screen saver")


def page_shows(session, installer, text):
    """Waits until the installer's window (or its message box) shows a control whose text
    holds text (the probe shows blanks and other characters as "_"); returns the texts."""
    def found():
        check(installer.running(), f"the installer ended ({installer.how_it_ended()})")
        # The top dialog: the installer's window, or its message box while it shows.
        top = session.probe("find-class", "#32770")[0]
        window = top if top["exists"] else None
        titles = [c["title"] for c in session.children(window["hwnd"])
                  if c["visible"]] if window else []
        return titles if any(text in t for t in titles) else None

    return wait_for(f"the installer to show {text!r}", found, START_BOUND, interval=0.2)


def start_installer(session):
    """The installer as a user runs it, in English, past its welcome and folder pages."""
    installer = Program(session, "installer", [session.installer],
                        env=session.locale_env("C.UTF-8"))
    page_shows(session, installer, "&Next_>")
    session.xdotool("key", "Return")
    page_shows(session, installer, "&Install")
    session.xdotool("key", "Return")
    return installer


def through_the_pages(session):
    """Next, Install, then the message box, which must name the file it could not write,
    then Cancel on the aborted install."""
    installer = start_installer(session)
    texts = page_shows(session, installer, "Purunimo\\purunimo.scr")
    print(f"the message box shows {texts}")
    session.xdotool("key", "Return")
    # The aborted install's page stays, its Cancel button focused, until the user closes it.
    page_shows(session, installer, "Installation_Aborted")
    session.xdotool("key", "Return")
    installer.proc.wait(timeout=INSTALL_BOUND)
    return installer.proc.returncode


for name, run in {"silent": InstallSession.run_installer,
                  "interactive": through_the_pages}.items():
    install_case(f"unwritable_folder.{name}")(
        lambda session, run=run: blocked_install(session, run))


@install_case("win32_prefix", session=InstallSession32)
def win32_prefix(session):
    session.install()
    check_installed(session)
    saver_runs_and_ends(session)


def plant_control_panel(session):
    """The system's Control Panel replaced by the probe, which records how it is started
    (unlinked first: the prefix's files are links to the shared one's). Where it records."""
    control = os.path.join(session.prefix, "drive_c", "windows", "system32", "control.exe")
    os.unlink(control)
    shutil.copy(session.args.probe, control)
    session.env["WINEDLLOVERRIDES"] += ";control.exe=n"  # Wine's own would run otherwise
    return control + ".args"


@install_case("interactive.finish_page_opens_the_settings")
def finish_page(session):
    recorded = plant_control_panel(session)
    installer = start_installer(session)
    # The progress page stays once the files are in, until the user goes on.
    page_shows(session, installer, "Completed")
    time.sleep(1.0)
    texts = page_shows(session, installer, "Completed")
    check("&Next_>" in texts, f"the finished progress page shows {texts}")
    session.xdotool("key", "Return")
    texts = page_shows(session, installer, "is_now_your_screen_saver")
    check("Open_the_screen_saver_settings" in texts, f"the finish page shows {texts}")
    check_installed(session)
    session.xdotool("key", "Return")  # Finish, the box ticked as it comes
    installer.proc.wait(timeout=INSTALL_BOUND)
    check(installer.proc.returncode == 0, f"the installer ended with {installer.proc.returncode}")
    wait_for("the screen saver settings to be opened", lambda: os.path.exists(recorded), 10)
    with open(recorded, "rb") as f:
        line = f.read().decode("utf-16-le")
    check(line.lower().startswith('"c:\\windows\\system32\\control.exe"') and
          line.endswith(" desk.cpl,,@screensaver"), f"the Control Panel was started as {line!r}")


def pages_fit(session, row):
    """Installed and uninstalled through every page, in the user interface's language at a
    density: each page's texts whole; the uninstaller asks about the settings, and its
    default keeps them."""
    locale, dpi = row
    if dpi != 96:
        set_dpi(session, dpi)
    plant_control_panel(session)  # the finish page's box is ticked when it comes
    installer = Program(session, "installer", [session.installer], env=session.locale_env(locale))
    pages = session.walk("the installer")
    installer.proc.wait(timeout=INSTALL_BOUND)
    check(installer.proc.returncode == 0, f"the installer ended with {installer.proc.returncode}")
    english = any("&Next_>" in texts for texts in pages)
    check(english == locale.startswith("C"), f"the installer's pages in {locale}: {pages}")
    check(len(pages) == 4, f"the installer showed {len(pages)} pages: {pages}")
    check_installed(session)
    session.write_settings({"色調": 0})
    written = session.read_settings()
    pages = []
    left = session.uninstall(quiet=False, locale=locale,
                             walk_pages=lambda: pages.extend(session.walk("the uninstaller")))
    check(any(any("Purunimo\\____.ini" in t for t in texts) for texts in pages),
          f"the uninstaller asked nothing about the settings file: {pages}")
    check(left == ["ぷるにも.ini"] and session.read_settings() == written,
          f"the uninstall's default left {left}")


for name, row in {"english_at_96": ("C.UTF-8", 96), "english_at_144": ("C.UTF-8", 144),
                  "japanese_at_96": ("ja_JP.UTF-8", 96),
                  "japanese_at_144": ("ja_JP.UTF-8", 144)}.items():
    install_case(f"pages_fit.{name}")(lambda session, row=row: pages_fit(session, row))


@install_case("uninstall_removes_the_settings_when_told")
def uninstall_removes_the_settings(session):
    session.install()
    session.write_settings({"色調": 0})
    left = session.uninstall(quiet=False, locale="C.UTF-8",
                             walk_pages=lambda: session.walk("the uninstaller", answer="n"))
    check(left is None, f"the install folder stays, holding {left}")


@install_case("silent_uninstall_keeps_the_settings_for_the_next_install")
def silent_uninstall_keeps_the_settings(session):
    session.install()
    session.write_settings({"色調": 0})  # red
    written = session.read_settings()
    left = session.uninstall()
    check(left == ["ぷるにも.ini"] and session.read_settings() == written,
          f"the silent uninstall left {left}: {session.read_settings()!r}")
    session.install()
    check(session.read_settings() == written, f"the reinstall left {session.read_settings()!r}")
    saver = session.start_saver("/s")
    session.wait_saver_window(saver)
    wait_for("the kept red tone on screen",
             lambda: all(c == screen.RED for c in screen.capture(session.env).corners()), 20,
             interval=0.2)
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press")
