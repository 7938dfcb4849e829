# SPDX-License-Identifier: MIT
# The table of end-to-end cases: name -> function(session). Case modules fill it.
import os
import sys

CASES = {}


def case(name):
    def register(function):
        CASES[name] = function
        return function

    return register


def cases(prefix, table, function):
    """Registers one case per row of table ({suffix: row}), each calling function(session, row)."""
    for suffix, row in table.items():
        CASES[f"{prefix}.{suffix}"] = lambda session, row=row: function(session, row)


def run_case(name, make_session, deadline, statuses=None):
    """Runs one case in a session of its own and gives the process's exit status: 0 passed,
    1 failed, or statuses[type] for an exception type the caller names as a skip. The case
    is stopped at `deadline` seconds, below ctest's timeout, so that a case that hangs still
    gets to stop what it started; a termination unwinds through the session's clean-up."""
    import signal
    import sys
    import traceback

    from harness import Failure

    def give_up(signum, frame):
        raise Failure(f"the case did not finish within {deadline} s")

    def stop_on_terminate(signum, frame):
        sys.exit(f"terminated by signal {signum}")

    statuses = statuses or {}
    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, stop_on_terminate)
    try:
        with make_session() as session:
            signal.alarm(deadline)
            try:
                CASES[name](session)
            finally:
                signal.alarm(0)
    except tuple(statuses) as other:
        print(f"skipped: {other}")
        return statuses[type(other)]
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    print("passed")
    return 0


def case_arguments(parser, files):
    """The command line of a runner that takes --list, --case, the given programs and files
    (each must exist) and --work: its arguments, or the exit of --list (the cases printed)
    and of a case unknown or a path missing (one line saying which)."""
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--case")
    for name in files:
        parser.add_argument(f"--{name.replace('_', '-')}")
    parser.add_argument("--work")
    args = parser.parse_args()
    if args.list:
        print("\n".join(CASES))
        raise SystemExit(0)
    if args.case not in CASES:
        parser.error(f"unknown case {args.case!r}")
    for name in (*files, "work"):
        path = getattr(args, name)
        if not path or (name != "work" and not os.path.isfile(path)):
            print(f"missing --{name.replace('_', '-')} {path or ''}", file=sys.stderr)
            raise SystemExit(1)
    return args
