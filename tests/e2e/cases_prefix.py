# SPDX-License-Identifier: MIT
# The test prefix itself: the system fonts of title bars and message boxes carry Japanese
# glyphs, so the dialog's caption and its warning box show text, not boxes, in screenshots.
from harness import check
from registry import case


@case("ui_fonts.have_japanese_glyphs")
def ui_fonts_have_japanese(session):
    fonts = {row["font"]: row for row in session.probe("ui-fonts")}
    for name in ("caption", "message"):
        check(fonts.get(name, {}).get("missing") == 0,
              f"the {name} font lacks glyphs of the dialog's caption: {fonts.get(name)}")
