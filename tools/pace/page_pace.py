# SPDX-License-Identifier: MIT
"""The browser page's rows for tools/measure-pace: the page in headless chromium at display
pacing, measured by tests/web/pace.mjs in the same turns as the hack, panel shown and in
saver mode, its processor time summed over the browser's whole process tree; and in the
same turns the empty page (tests/web/empty: the same WebGL context, only cleared), the
floor any WebGL page pays there, with the page's saver mode against it round by round."""
import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACE = os.path.join(ROOT, "tests", "web", "pace.mjs")
SAVER = "page, saver mode"
EMPTY = "empty page, saver mode"
CASES = [("page, panel shown", []), (SAVER, ["--saver-mode", "1"]),
         (EMPTY, ["--saver-mode", "1", "--empty", "1"])]


def add_arguments(parser):
    parser.add_argument("--page", metavar="DIR",
                        help="also measure the browser page built in DIR (build/web/page)")
    parser.add_argument("--page-flags", default="",
                        help="extra chromium flags for the page, in one argument")


def measure_round(args, size="1024x768"):
    """One turn of every page case: {name: result} (the helper's JSON), empty without --page."""
    if not args.page:
        return {}
    results = {}
    for name, extra in CASES:
        command = ["node", PACE, "--page", args.page, "--size", size,
                   "--seconds", str(args.seconds), "--warm-up", "2", *extra]
        if args.page_flags:
            command += ["--flags", args.page_flags]
        done = subprocess.run(command, capture_output=True, text=True, check=True)
        line = [text for text in done.stdout.splitlines() if text.startswith("{")][-1]
        results[name] = json.loads(line)
    return results


def print_rows(rounds, hack_ms_per_frame):
    """Table rows like the hack's, then the split of the last round's profile."""
    if not rounds or not rounds[0]:
        return
    for name in rounds[0]:
        runs = [r[name] for r in rounds]
        rates = [r["frames_per_second"] for r in runs]
        cores = [r["cores"] for r in runs]
        per_frame = [r["ms_per_frame"] for r in runs]
        ratio = (f" ({min(per_frame) / hack_ms_per_frame:.1f}–"
                 f"{max(per_frame) / hack_ms_per_frame:.1f} × the hack)" if hack_ms_per_frame else "")
        print(f"| {name} | {min(rates):.1f}–{max(rates):.1f} | {min(cores):.2f}–{max(cores):.2f} | "
              f"{min(per_frame):.1f}–{max(per_frame):.1f} ms{ratio} |")
    # Each round's page against the empty page of the same round.
    ratios = [r[SAVER]["ms_per_frame"] / r[EMPTY]["ms_per_frame"] for r in rounds
              if r[EMPTY]["ms_per_frame"]]
    if ratios:
        print(f"\npage in saver mode against the empty page, round by round: "
              f"{', '.join(f'{x:.2f}' for x in ratios)} × (mean {sum(ratios) / len(ratios):.2f})")
    print()
    for name, result in rounds[-1].items():
        processes = ", ".join(f"{kind} {ms} ms" for kind, ms in
                              sorted(result["ms_per_frame_by_process"].items(), key=lambda kv: -kv[1])
                              if ms >= 0.05)
        thread = ", ".join(f"{kind} {ms} ms" for kind, ms in result["main_thread_ms_per_frame"].items())
        print(f"{name}, per frame by process: {processes}")
        threads = ", ".join(f"{thread} {ms} ms" for thread, ms in result["threads_ms_per_frame"].items())
        print(f"{name}, per frame by thread (workers counted together): {threads}")
        print(f"{name}, the renderer's main thread per frame: {thread}")
