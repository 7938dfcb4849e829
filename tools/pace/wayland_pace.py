# SPDX-License-Identifier: MIT
"""The Wayland program's rows for tools/measure-pace --wayland: the hack on a private Xvfb
and purunimo-wayland on a private headless sway (one output), both 1024 x 768, in turns,
each at its default pace and with --delay 0, the frames counted at the swap by the same
library, the servers' processor time (Xvfb's, sway's) shown beside."""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # tools/
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from x_server import start_x_server, stop_server  # noqa: E402


def add_arguments(parser):
    parser.add_argument("--wayland", action="store_true",
                        help="measure purunimo-wayland beside the hack instead")
    parser.add_argument("--saver", default="build/native/src/wayland/purunimo-wayland",
                        help="the Wayland program (with --wayland)")


def start_headless_sway(work, width, height):
    """A private headless sway with one output (as nobody when run as root, which sway
    refuses); returns its process and the environment of its clients."""
    runtime = tempfile.mkdtemp(prefix="runtime-", dir=work)
    config = os.path.join(work, "sway.conf")
    with open(config, "w") as f:
        f.write("xwayland disable\noutput * bg #202020 solid_color\n"
                f"output HEADLESS-1 mode {width}x{height} pos 0 0 scale 1\n")
    os.chmod(work, 0o755)
    os.chmod(config, 0o644)
    argv = ["sway", "-c", config]
    if os.getuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(runtime, nobody.pw_uid, nobody.pw_gid)
        argv = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                "--clear-groups", *argv]
    os.chmod(runtime, 0o700)
    sway = subprocess.Popen(argv, env={"PATH": "/usr/bin:/bin", "HOME": runtime,
                                       "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless",
                                       "WLR_RENDERER": "pixman", "WLR_HEADLESS_OUTPUTS": "1"},
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        names = os.listdir(runtime)
        sockets = [n for n in names if n.startswith("wayland-") and "." not in n]
        if sockets and any(n.startswith("sway-ipc.") for n in names):
            break
        time.sleep(0.05)
    else:
        raise SystemExit("sway did not start")
    time.sleep(0.5)  # the output's mode set
    return sway, dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=sockets[0])


def beside_the_hack(args, measure, processor_seconds):
    """measure(argv, env, work, warm_up, seconds) gives (frames per second, cores) with the
    swap counter preloaded; processor_seconds(pid) a process's processor time so far."""
    def measure_with_server(argv, env, work, server, seconds):
        s0 = processor_seconds(server.pid)
        t0 = time.monotonic()
        rate, cores = measure(argv, env, work, 2.0, seconds)
        return rate, cores, (processor_seconds(server.pid) - s0) / (time.monotonic() - t0)

    work = tempfile.mkdtemp(prefix="purunimo-pace-")
    xvfb, display = start_x_server(["Xvfb", "-screen", "0", "1024x768x24"])
    sway = None
    try:
        if not display:
            raise SystemExit("Xvfb did not start")
        subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o",
                        os.path.join(work, "swap_counter.so"),
                        os.path.join(HERE, "pace", "swap_counter.c"), "-ldl"], check=True)
        x_env = dict(os.environ, DISPLAY=display)
        sway, wayland_env = start_headless_sway(work, 1024, 768)
        for env in (x_env, wayland_env):
            env.pop("LP_NUM_THREADS", None)
            env.pop("XSCREENSAVER_WINDOW", None)
        programs = [
            ("purunimo --root (X hack, default --delay 16667)", [args.hack, "--root"], x_env, xvfb),
            ("purunimo-wayland (default --delay 16667)", [args.saver], wayland_env, sway),
            ("purunimo --root --delay 0", [args.hack, "--root", "--delay", "0"], x_env, xvfb),
            ("purunimo-wayland --delay 0", [args.saver, "--delay", "0"], wayland_env, sway),
        ]
        results = {name: [] for name, *_ in programs}
        for _ in range(args.rounds):
            for name, argv, env, server in programs:
                results[name].append(measure_with_server(argv, env, work, server, args.seconds))
        print(f"load average before: {os.getloadavg()[0]:.1f}; {args.rounds} rounds of "
              f"{args.seconds:.0f} s each, in turns, 1024 x 768")
        print("| program | frames per second | cores | processor time per frame | "
              "server's cores (Xvfb, sway) |")
        print("|---|---|---|---|---|")
        for name, *_ in programs:
            rates = [r for r, _, _ in results[name]]
            cores = [c for _, c, _ in results[name]]
            servers = [v for _, _, v in results[name]]
            per_frame = [1000 * c / r for r, c, _ in results[name] if r > 0]
            spread = f"{min(per_frame):.1f}–{max(per_frame):.1f} ms" if per_frame else "-"
            print(f"| {name} | {min(rates):.1f}–{max(rates):.1f} | "
                  f"{min(cores):.2f}–{max(cores):.2f} | {spread} | "
                  f"{min(servers):.2f}–{max(servers):.2f} |")
        # The machine's load moves between rounds more than within one: each round's pair
        # (drawn a few seconds apart) says more than the columns' spreads.
        for paced, (hack, saver) in (("default", programs[:2]), ("--delay 0", programs[2:])):
            ratios = [w[1] / w[0] / (h[1] / h[0])
                      for h, w in zip(results[hack[0]], results[saver[0]]) if h[0] > 0 < w[0]]
            print(f"{paced}: the Wayland frame's processor time against the hack's, round by "
                  f"round: {', '.join(f'{r:.2f}' for r in ratios)}")
    finally:
        for server in (sway, xvfb):
            if server:
                stop_server(server)
        shutil.rmtree(work, ignore_errors=True)
    return 0
