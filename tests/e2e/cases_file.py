# SPDX-License-Identifier: MIT
# The settings file as users keep it, with the real program in both locales: saved by an
# editor in UTF-8 or UTF-16 (read, and rewritten only in its values), a link to it, a link
# planted at its temporary name, a stale temporary, and files the store does not write.
import os

import screen
from cases_dialog import (CANCEL_BUTTON, DIALOG_END_BOUND, KEYS, OK_BUTTON, TONE_LABEL,
                          open_dialog)
from cases_start import wait_background
from harness import INPUT_END_BOUND, check, wait_for
from registry import cases

LOCALES = {"japanese": None, "western": "C.UTF-8"}
VALUES = ["2", "40", "1", "250", "10", "50", "12"]  # all within the dialog's bars


def user_text(values, eol="\r\n"):
    """A file as a user keeps it: a comment and a section of their own, a blank before one
    '=', a line in scripts Shift-JIS lacks; the values as the dialog writes them."""
    lines = ["; ぷるにもの設定", "[Section]"]
    lines += [f"{k}{' =' if i == 1 else '='} {v}" for i, (k, v) in enumerate(zip(KEYS, values))]
    lines += ["[Other]", "x=café 😀"]
    return eol.join(lines) + eol


ENCODINGS = {
    "utf8": lambda text: text.encode("utf-8"),
    "utf8_mark": lambda text: text.encode("utf-8-sig"),
    "utf16le_mark": lambda text: b"\xff\xfe" + text.encode("utf-16-le"),
}


def pick_red(dialog):
    dialog.click(dialog.panel(TONE_LABEL[0][0] + 4, TONE_LABEL[0][1] + 6))


def editor_file(session, args):
    """OK without a change keeps every byte; with the tone changed only that value differs."""
    encoding, locale = args
    encode = ENCODINGS[encoding]
    before = encode(user_text(VALUES))
    dialog = open_dialog(session, raw=before, locale=locale)
    dialog.press(OK_BUTTON, "the dialog after OK")
    check(session.read_settings() == before,
          f"OK without a change rewrote the file as {session.read_settings()!r}")
    dialog = open_dialog(session, locale=locale)
    pick_red(dialog)
    dialog.press(OK_BUTTON, "the dialog after OK")
    after = encode(user_text(["0"] + VALUES[1:]))
    check(session.read_settings() == after, f"OK with red wrote {session.read_settings()!r}")
    folder = os.listdir(os.path.dirname(session.settings_path))
    check(not [f for f in folder if f.endswith(".tmp")], f"left beside the file: {folder}")


cases("file.editor", {f"{e}.{n}": (e, loc) for e in ENCODINGS for n, loc in LOCALES.items()},
      editor_file)


def saver_reads_utf8(session, locale):
    session.write_settings(raw=user_text(["0"] + VALUES[1:]).encode("utf-8"))
    saver = session.start_saver("/s", locale=locale)
    session.wait_saver_window(saver)
    wait_background(session, screen.RED, "the tone of the UTF-8 file (red) on screen")
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press")


cases("file.saver_reads_utf8", LOCALES, saver_reads_utf8)


def linked_file(session, locale):
    """The settings file is a link into another folder: OK saves into the link's target,
    beside it, and the link stays a link."""
    synced = os.path.join(session.dir, "synced")
    os.makedirs(synced, exist_ok=True)
    target = os.path.join(synced, "ぷるにも.ini")
    with open(target, "wb") as f:
        f.write(user_text(VALUES).encode("cp932", "replace"))
    os.symlink(target, session.settings_path)
    dialog = open_dialog(session, locale=locale)
    pick_red(dialog)
    dialog.press(OK_BUTTON, "the dialog after OK")
    check(os.path.islink(session.settings_path), "the link was replaced by a file")
    with open(target, "rb") as f:
        text = f.read().decode("cp932")
    check(f"{KEYS[0]}=0" in text.replace(" ", ""), f"the link's target holds {text!r}")
    check(os.listdir(synced) == ["ぷるにも.ini"], f"beside the target: {os.listdir(synced)}")


cases("file.settings_link", LOCALES, linked_file)


def planted_link(session, locale):
    """A link at the temporary name, planted while the dialog is open (and one before it
    opens, which the dialog removes as it starts): the file it names stays as it was."""
    victim = os.path.join(session.dir, "victim.txt")
    with open(victim, "wb") as f:
        f.write(b"mine\n")
    temp = session.settings_path + ".tmp"
    session.write_settings({k: v for k, v in zip(KEYS, VALUES)})
    os.symlink(victim, temp)
    dialog = open_dialog(session, locale=locale)
    check(not os.path.lexists(temp), "the dialog left the stale link at the temporary name")
    os.symlink(victim, temp)
    pick_red(dialog)
    dialog.press(OK_BUTTON, "the dialog after OK")
    with open(victim, "rb") as f:
        check(f.read() == b"mine\n", "the save wrote through the planted link")
    check(not os.path.lexists(temp), "the planted link is still there")
    text = session.read_settings().decode("cp932")
    check(f"{KEYS[0]}=0" in text.replace(" ", ""), f"the settings file holds {text!r}")


cases("file.planted_link", LOCALES, planted_link)


def sparse_over_the_bound(session):
    head = "[Section]\r\n色調= 0\r\n".encode("cp932")
    session.write_settings(raw=head)
    os.truncate(session.settings_path, (256 << 20) + 1)
    return head, "The_file_is_too_large"


def utf32(session):
    raw = "\ufeff[Section]\r\n色調= 0\r\n".encode("utf-32-le")
    session.write_settings(raw=raw)
    return raw, "The_file's_text_encoding_cannot_be_written"


def unsaveable(session, args):
    """A file the store does not write (over the size bound, sparse; in UTF-32): the dialog
    opens at once without reading more than the bound, and OK shows the box naming the
    cause and leaves the file as it was."""
    make, locale = args
    head, cause = make(session)
    size = os.path.getsize(session.settings_path)
    dialog = open_dialog(session, locale=locale)
    dialog.click(dialog.button_centre(OK_BUTTON))

    def box():
        check(dialog.program.running(), "the program ended without a warning")
        return session.probe("count", "dialog")[0]["count"] == 2 and session.find("dialog")

    window = wait_for("the warning box", box, 10, interval=0.2)
    # The probe shows texts in ASCII, blanks and other characters as "_".
    texts = " ".join(c["title"] for c in session.children(window["hwnd"]))
    if locale:
        check(cause in texts, f"the warning names no cause in English: {texts}")
    session.xdotool("key", "Return")
    dialog.program.wait_end(DIALOG_END_BOUND, "the dialog after the warning")
    check(os.path.getsize(session.settings_path) == size, "the file's size changed")
    with open(session.settings_path, "rb") as f:
        check(f.read(len(head)) == head, "the file's bytes changed")


cases("file.unsaveable", {f"{kind}.{n}": (make, loc)
                          for kind, make in (("too_large", sparse_over_the_bound), ("utf32", utf32))
                          for n, loc in LOCALES.items()}, unsaveable)


def stale_temporary(session, locale):
    """What a killed save left beside the file goes when the dialog starts, not only at
    the next save; Cancel then leaves the settings file as it was."""
    session.write_settings({k: v for k, v in zip(KEYS, VALUES)})
    temp = session.settings_path + ".tmp"
    with open(temp, "wb") as f:
        f.write("[Section]\r\n色調= 1\r\n".encode("cp932"))
    dialog = open_dialog(session, locale=locale)
    check(not os.path.lexists(temp), "the stale temporary is still there with the dialog open")
    dialog.press(CANCEL_BUTTON, "the dialog after Cancel")
    check(session.read_settings() == session.written_settings, "Cancel changed the file")


cases("file.stale_temporary_removed_at_dialog_start", LOCALES, stale_temporary)
