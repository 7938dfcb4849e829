#!/usr/bin/env python3
"""The Linux package as a user gets it: cpack builds the .deb from the build tree, lintian
finds no error and no warning in it, and what it holds agrees with the programs it holds
(the manual pages with their --help, the daemon's settings description with what the hack
accepts, the desktop entry with the hack's place, the versions, the hardening).
  check_package.py --build BUILD_TREE --work FOLDER"""
import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

HACK = "usr/libexec/xscreensaver/purunimo"
RENDER = "usr/bin/purunimo-render"
WAYLAND = "usr/bin/purunimo-wayland"  # where the build has it
WAYLAND_CONTENTS = [WAYLAND, "usr/share/man/man6/purunimo-wayland.6.gz"]
CONTENTS = [HACK, RENDER, "usr/share/xscreensaver/config/purunimo.xml",
            "usr/share/man/man6/purunimo.6.gz", "usr/share/man/man6/purunimo-render.6.gz",
            "usr/share/applications/screensavers/purunimo.desktop",
            "usr/share/doc/purunimo/copyright", "usr/share/doc/purunimo/changelog.gz"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, timeout=300, **kwargs)


def squeezed(text):
    return " ".join(text.split())


def usage_lines(program):
    """(option with its value name, its summary) for each option line of --help."""
    result = run([program, "--help"])
    check(result.returncode == 0, f"{program} --help: status {result.returncode}")
    lines = []
    for line in result.stdout.splitlines():
        match = re.match(r"  (--\S+(?: [A-Z+]+)?)\s+(.*)", line)
        if match:
            lines.append(match.groups())
    return lines


def check_manual_page(root, program, page):
    """man renders the page without a warning, and it holds every line of --help."""
    env = dict(os.environ, MANWIDTH="250", LC_ALL="C.UTF-8")
    result = run(["man", "--warnings", "--no-hyphenation", "--no-justification", "-l",
                  os.path.join(root, page)], env=env)
    check(result.returncode == 0 and result.stderr == "",
          f"man {page}: status {result.returncode}: {result.stderr.strip()}")
    text = squeezed(result.stdout.replace("\u2010", "-").replace("\u2212", "-"))
    options = usage_lines(os.path.join(root, program))
    check(len(options) > 10, f"{program} --help lists {len(options)} options")
    for option, summary in options:
        check(f"{option} {squeezed(summary)}" in text,
              f"{page} lacks the --help line {option!r}: {summary!r}")


def accepts(hack, arguments):
    return run([hack, *arguments, "--help"]).returncode == 0


def check_settings_description(root):
    """Each control of the settings app gives arguments that the hack accepts, at the
    slider's both ends and its default."""
    hack = os.path.join(root, HACK)
    tree = ElementTree.parse(os.path.join(root, "usr/share/xscreensaver/config/purunimo.xml"))
    top = tree.getroot()
    check(top.get("name") == "purunimo" and top.find("command").get("arg") == "--root",
          "the description names purunimo and starts it with --root")
    numbers = top.findall("number")
    for number in numbers:
        for end in ("low", "high", "default"):
            arguments = number.get("arg").replace("%", number.get(end)).split()
            check(accepts(hack, arguments), f"the hack refuses the slider's {end}: {arguments}")
    for control in top.iter():
        if control.get("arg-set"):
            check(accepts(hack, control.get("arg-set").split()),
                  f"the hack refuses {control.get('arg-set')!r}")
    delay = [n for n in numbers if n.get("id") == "delay"]
    check(len(delay) == 1 and delay[0].get("convert") == "invert" and
          delay[0].get("_label") == "Frame rate", "a frame-rate slider over the delay")


def check_desktop_entry(root):
    entry = os.path.join(root, "usr/share/applications/screensavers/purunimo.desktop")
    result = run(["desktop-file-validate", entry])
    problems = [line for line in result.stdout.splitlines() if "hint:" not in line]
    check(result.returncode == 0 and not problems, f"desktop-file-validate: {problems}")
    with open(entry) as f:
        fields = dict(line.strip().split("=", 1) for line in f if "=" in line)
    check(fields.get("Exec", "").split()[0] == "/" + HACK,
          f"the desktop entry runs {fields.get('Exec')!r}")


def check_versions(root, deb, programs):
    version = run(["dpkg-deb", "-f", deb, "Version"]).stdout.strip()
    for program in programs:
        name = os.path.basename(program)
        result = run([os.path.join(root, program), "--version"])
        check(result.returncode == 0 and result.stdout == f"{name} {version}\n",
              f"{name} --version: {result.stdout!r}, the package's version {version}")
    with gzip.open(os.path.join(root, "usr/share/doc/purunimo/changelog.gz"), "rt") as f:
        check(f.readline().startswith(f"purunimo ({version})"), "the changelog's version")


def check_hardening(root, programs):
    """As Debian builds: PIE, full RELRO with immediate binding, stack protector, fortify."""
    for program in programs:
        path = os.path.join(root, program)
        header = run(["readelf", "-h", "-l", "-d", "--dyn-syms", "-W", path]).stdout
        check("DYN (Position-Independent Executable" in header, f"{program}: not PIE")
        check("GNU_RELRO" in header and re.search(r"FLAGS.*\bNOW\b", header),
              f"{program}: no full RELRO with BIND_NOW")
        check("__stack_chk_fail" in header, f"{program}: no stack protector")
        check(re.search(r"__\w+_chk\b", header.replace("__stack_chk_fail", "")),
              f"{program}: no fortified calls")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    result = run(["cpack", "-G", "DEB", "-B", args.work], cwd=args.build)
    debs = [f for f in os.listdir(args.work) if f.endswith(".deb")]
    if result.returncode != 0 or len(debs) != 1:
        print(f"cpack failed ({result.returncode}):\n{result.stdout}{result.stderr}")
        return 1
    deb = os.path.join(args.work, debs[0])

    lintian = run(["lintian", "--tag-display-limit", "0", deb])
    findings = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check(not findings, "lintian:\n  " + "\n  ".join(findings))

    listing = run(["dpkg-deb", "-c", deb]).stdout
    wayland = os.path.exists(os.path.join(args.build, "src/wayland/purunimo-wayland"))
    programs = [HACK, RENDER] + ([WAYLAND] if wayland else [])
    for path in CONTENTS + (WAYLAND_CONTENTS if wayland else []):
        check(f" ./{path}\n" in listing + "\n", f"the package lacks /{path}")
    root = os.path.join(args.work, "root")
    run(["dpkg-deb", "-x", deb, root])
    if not failures:
        check_manual_page(root, HACK, "usr/share/man/man6/purunimo.6.gz")
        check_manual_page(root, RENDER, "usr/share/man/man6/purunimo-render.6.gz")
        if wayland:
            check_manual_page(root, WAYLAND, "usr/share/man/man6/purunimo-wayland.6.gz")
        check_settings_description(root)
        check_desktop_entry(root)
        check_versions(root, deb, programs)
        check_hardening(root, programs)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
