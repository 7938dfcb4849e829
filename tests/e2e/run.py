#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Runs one end-to-end case of the saver under Wine and Xvfb (ctest calls it once per case),
# or lists the cases so that CMake can register them.
"""Runs one end-to-end case. By hand, from a Windows build tree (after `ctest -R e2e.win64.prefix`
has made the prefix), for instance:
  python3 SOURCE/tests/e2e/run.py --case exit.key --scr src/purunimo.scr
      --host tests/e2e/e2e_host.exe --probe tests/e2e/e2e_probe.exe
      --base-prefix tests/e2e/wineprefix --work /tmp/e2e
The case's folder under --work keeps the programs' logs and the screenshots."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cases_preview  # noqa: E402,F401  (each module registers its cases)
import cases_saver  # noqa: E402,F401
import cases_dialog  # noqa: E402,F401
import cases_save  # noqa: E402,F401
import cases_start  # noqa: E402,F401
import cases_file  # noqa: E402,F401
import cases_dpi  # noqa: E402,F401
import cases_monitors  # noqa: E402,F401
import cases_install  # noqa: E402,F401
import cases_prefix  # noqa: E402,F401
import cases_loading  # noqa: E402,F401
from harness import Session  # noqa: E402
from registry import CASES, run_case  # noqa: E402

# Below ctest's timeout, so that a case that hangs still gets to stop what it started.
CASE_DEADLINE = 120


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", action="store_true", help="print the case names")
    parser.add_argument("--case")
    parser.add_argument("--scr", help="the saver to test")
    parser.add_argument("--host", help="the preview host helper")
    parser.add_argument("--other-host", help="the preview host built for the other bitness")
    parser.add_argument("--probe", help="the platform state probe")
    parser.add_argument("--marker-dll", help="a library that marks its loading (loading cases)")
    parser.add_argument("--win-tests", help="the Windows-side test program (dialog cases)")
    parser.add_argument("--base-prefix", help="the Wine prefix each run copies")
    parser.add_argument("--work", help="folder for the runs' files")
    parser.add_argument("--installer", help="the installer (install cases)")
    parser.add_argument("--version", help="the version the installer and the saver carry")
    parser.add_argument("--base-prefix32", help="a 32-bit Wine prefix (install cases)")
    parser.add_argument("--probe32", help="the probe built for 32-bit Windows (install cases)")
    parser.add_argument("--text-fit32", help="the 32-bit text-fit hook library (install cases)")
    args = parser.parse_args()
    if args.list:
        print("\n".join(CASES))
        return 0
    if args.case not in CASES:
        parser.error(f"unknown case {args.case!r}")
    for name in ("scr", "host", "probe", "base_prefix", "work"):
        if not getattr(args, name):
            parser.error(f"--{name.replace('_', '-')} is required")
    for path in (args.scr, args.host, args.other_host, args.probe, args.win_tests, args.installer,
                 args.probe32, args.marker_dll):
        if path and not os.path.isfile(path):
            print(f"missing program {path} (build it first)", file=sys.stderr)
            return 1
    # A case may bring its own kind of session (the install cases do).
    make_session = getattr(CASES[args.case], "session", Session)
    deadline = getattr(CASES[args.case], "deadline", CASE_DEADLINE)
    return run_case(args.case, lambda: make_session(args, args.case), deadline)


if __name__ == "__main__":
    sys.exit(main())
