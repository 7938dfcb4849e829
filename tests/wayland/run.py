#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs one wayland case of purunimo-wayland on a private headless sway, or (the desktops
cases) on the compositor the case names (ctest calls it once per case), or lists the
cases. By hand, from the native build tree:
  python3 SOURCE/tests/wayland/run.py --case saver.two_outputs_show_the_picture_until.a_key
      --saver src/wayland/purunimo-wayland --pointer tests/wayland/wayland_virtual_pointer
      --work /tmp/wayland
The case's folder under --work keeps sway's and the programs' logs and the screenshots."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The case table and the harness helpers of the e2e tests, the program wrapper of the x11
# tests, serve these tests too.
sys.path.insert(1, os.path.join(HERE, "..", "x11"))
sys.path.insert(2, os.path.join(HERE, "..", "e2e"))

import cases_desktops  # noqa: E402,F401  (each module registers its cases)
import cases_idle  # noqa: E402,F401
import cases_outputs  # noqa: E402,F401
import cases_saver  # noqa: E402,F401
import cases_shells  # noqa: E402,F401
import cases_streams  # noqa: E402,F401
from compositor import Sway  # noqa: E402
from desktops import DESKTOPS  # noqa: E402
from registry import case_arguments, run_case  # noqa: E402

CASE_DEADLINE = 100  # below ctest's timeout, so that a hanging case still cleans up


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fake-key", help="the key tool for kwin (desktops.on.kwin)")
    parser.add_argument("--session-manager", help="GNOME's, for the idle mode on mutter")
    args = case_arguments(parser, ("saver", "pointer"))
    args.saver = os.path.abspath(args.saver)
    run = DESKTOPS.get(args.case.removeprefix("desktops.on."), Sway)
    return run_case(args.case, lambda: run(args, args.case), CASE_DEADLINE)


if __name__ == "__main__":
    sys.exit(main())
