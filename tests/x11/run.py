#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs one x11 case of the Linux hack or the headless renderer on private Xvfb displays
(ctest calls it once per case), or lists the cases. By hand, from the native build tree:
  python3 SOURCE/tests/x11/run.py --case window_id.fills_follows_resize_and_ends_with_the_window
      --hack src/x11/purunimo --render src/headless/purunimo-render
      --golden SOURCE/tests/data/golden/render_tone0_t1300_320x240.png
      --close-request tests/x11/x11_close_request --work /tmp/x11
The case's folder under --work keeps the programs' logs and the screenshots."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The case table and the harness helpers of the e2e tests serve these tests too.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import cases_daemon  # noqa: E402  (each module registers its cases)
import cases_fullscreen  # noqa: E402,F401
import cases_hack  # noqa: E402,F401
import cases_pace  # noqa: E402,F401
import cases_render  # noqa: E402,F401
import cases_settings_app  # noqa: E402,F401
import cases_streams  # noqa: E402,F401
from registry import case_arguments, run_case  # noqa: E402
from session import Session  # noqa: E402

CASE_DEADLINE = 150  # below ctest's timeout, so that a hanging case still cleans up
SKIPPED = 77  # ctest reports this status as skipped


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    # --xml: the hack's settings description for the daemon's app.
    args = case_arguments(parser, ("hack", "render", "golden", "close_request", "xml"))
    return run_case(args.case, lambda: Session(args, args.case), CASE_DEADLINE,
                    {cases_daemon.Skip: SKIPPED})


if __name__ == "__main__":
    sys.exit(main())
