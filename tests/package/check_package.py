#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Linux package as a user gets it: cpack builds the .deb from the build tree, lintian
finds no error and no warning in it, it holds what the CMake install puts in place, and that
agrees with the programs it holds (each manual page with its program's --help and dated as
the release, the daemon's settings description with what the hack accepts, the desktop
entry with the hack's place and a Japanese name, AppStream's metadata, the versions, the
hardening); the copyright file is machine-readable with the MIT licence of LICENSE, and a
second cpack run gives the same bytes, dated by the last commit.
  check_package.py --source SOURCE_TREE --build BUILD_TREE --work FOLDER"""
import argparse
import datetime
import email.utils
import gzip
import os
import re
import shutil
import stat
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

HACK = "usr/libexec/xscreensaver/purunimo"
RENDER = "usr/bin/purunimo-render"
WAYLAND = "usr/bin/purunimo-wayland"
AUTOSTART = "etc/xdg/autostart/purunimo-wayland-idle.desktop"
CHANGELOG = "usr/share/doc/purunimo/changelog.Debian.gz"
# Always there, whatever else the install adds.
CONTENTS = [HACK, RENDER, "usr/share/xscreensaver/config/purunimo.xml",
            "usr/share/applications/screensavers/purunimo.desktop",
            "usr/share/doc/purunimo/copyright", CHANGELOG,
            "usr/share/doc/purunimo/THIRD-PARTY-NOTICES.txt.gz"]
DEP5 = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"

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
    """(option with its value name, its summary) for each option of --help, a summary's
    continuation lines joined to it; every line within 80 columns."""
    result = run([program, "--help"])
    check(result.returncode == 0, f"{program} --help: status {result.returncode}")
    lines = []
    for line in result.stdout.splitlines():
        check(len(line) < 80, f"{program} --help: a line of {len(line)} columns: {line!r}")
        match = re.match(r"  (--\S+(?: [A-Z+]+)?)\s+(.*)", line)
        if match:
            lines.append(match.groups())
        elif lines and line.startswith(" " * 23):
            lines[-1] = (lines[-1][0], lines[-1][1] + " " + line.strip())
    return lines


def check_manual_page(root, program, page, release_date):
    """man and mandoc read the page without a warning, it is dated as the release, and it
    holds every line of --help."""
    env = dict(os.environ, MANWIDTH="250", LC_ALL="C.UTF-8")
    result = run(["man", "--warnings", "--no-hyphenation", "--no-justification", "-l",
                  os.path.join(root, page)], env=env)
    check(result.returncode == 0 and result.stderr == "",
          f"man {page}: status {result.returncode}: {result.stderr.strip()}")
    with gzip.open(os.path.join(root, page), "rt") as f:
        source = f.read()
    lint = run(["mandoc", "-T", "lint", "-W", "warning"], input=source)
    check(lint.returncode == 0 and not lint.stdout.strip(),
          f"mandoc -T lint {page}:\n{lint.stdout}{lint.stderr}")
    title = re.match(r'\.TH \S+ 6 (\S+) ', source)
    check(title and title.group(1) == release_date,
          f"{page} is dated {title and title.group(1)!r}, the release {release_date}")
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
    numbers = list(top.iter("number"))
    check(len(numbers) > 1, f"the description has {len(numbers)} sliders")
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
    # In the daemon's style: the frame rate first, the check boxes side by side, and the
    # description's last line the author and the year, which the app shows in its title.
    order = [control.get("id") for control in top.iter() if control.tag in ("number", "select")]
    check(order[:1] == ["delay"], f"the controls' order: {order}")
    rows = [group for group in top.iter("hgroup") if group.find("boolean") is not None]
    check(rows and all(group.findall("boolean") for group in rows) and
          sum(len(group.findall("boolean")) for group in rows) == len(list(top.iter("boolean"))),
          "check boxes outside a row")
    description = top.findtext("_description", "").strip().splitlines()
    check(description and re.fullmatch(r"Written by .+; \d{4}\.", description[-1]),
          f"the description ends with {description[-1:]}, not the author and the year")


def check_desktop_entry(root, entry, program):
    """desktop-file-validate finds nothing wrong, it runs the packaged program, and its name
    and comment have Japanese too."""
    entry = os.path.join(root, entry)
    result = run(["desktop-file-validate", entry])
    problems = [line for line in result.stdout.splitlines() if "hint:" not in line]
    check(result.returncode == 0 and not problems, f"desktop-file-validate: {problems}")
    with open(entry) as f:
        fields = dict(line.strip().split("=", 1) for line in f if "=" in line)
    check(fields.get("Exec", "").split()[0] == "/" + program,
          f"the desktop entry runs {fields.get('Exec')!r}")
    for key in ("Name[ja]", "Comment[ja]"):
        text = fields.get(key, "")
        check(any("\u3040" <= c <= "\u30ff" or "\u4e00" <= c <= "\u9fff" for c in text),
              f"the desktop entry's {key} is {text!r}, no Japanese")
    return fields


def check_metainfo(root, version, release_date):
    """AppStream's metadata passes its validator and names this release."""
    folder = os.path.join(root, "usr/share/metainfo")
    files = os.listdir(folder) if os.path.isdir(folder) else []
    if not check(len(files) == 1, f"AppStream metadata in /usr/share/metainfo: {files}"):
        return
    path = os.path.join(folder, files[0])
    result = run(["appstreamcli", "validate", "--no-net", "--pedantic", path])
    check(result.returncode == 0, f"appstreamcli validate:\n{result.stdout}{result.stderr}")
    top = ElementTree.parse(path).getroot()
    check(files[0] == top.findtext("id") + ".metainfo.xml", f"{files[0]} holds {top.findtext('id')}")
    check(top.findtext("project_license") == "MIT", "the metadata's project licence")
    release = top.find("releases/release")
    check(release is not None and release.get("version") == version and
          release.get("date") == release_date,
          f"the metadata's release: {release is not None and release.attrib}")


def dep5_paragraphs(text):
    """The copyright file's paragraphs as {field: value} (continuation lines kept)."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def check_copyright(root, source):
    """Machine-readable (DEP-5): everything under Expat, the MIT licence, with the text and
    the holders of LICENSE."""
    with open(os.path.join(root, "usr/share/doc/purunimo/copyright")) as f:
        paragraphs = dep5_paragraphs(f.read())
    header = paragraphs[0]
    check(header.get("Format") == DEP5 and header.get("Upstream-Name") == "purunimo",
          f"the copyright file's header: {header}")
    files = [p for p in paragraphs[1:] if "Files" in p]
    every = [p for p in files if p["Files"].split() == ["*"]]
    check(len(every) == 1 and every[0].get("License") == "Expat",
          f"the copyright file's Files: * paragraph: {every}")
    licences = {p["License"].splitlines()[0]: p["License"] for p in paragraphs[1:]
                if "License" in p and "Files" not in p}
    with open(os.path.join(source, "LICENSE")) as f:
        licence = f.read()
    holders = re.search(r"^Copyright \(c\) (.+)$", licence, re.M).group(1)
    check(every and every[0].get("Copyright") == holders,
          f"the copyright file names {every and every[0].get('Copyright')!r}, LICENSE {holders!r}")
    body = licence[licence.index("Permission"):]
    given = licences.get("Expat", "").splitlines()[1:]
    given = "\n".join("" if line.strip() == "." else line[1:] for line in given)
    check(squeezed(given) == squeezed(body), "the copyright file's Expat text is not LICENSE's")


def check_versions(root, deb, programs):
    version = run(["dpkg-deb", "-f", deb, "Version"]).stdout.strip()
    upstream = version.rsplit("-", 1)[0]  # without the Debian revision
    for program in programs:
        name = os.path.basename(program)
        result = run([os.path.join(root, program), "--version"])
        check(result.returncode == 0 and result.stdout == f"{name} {upstream}\n",
              f"{name} --version: {result.stdout!r}, the package's version {version}")
    with gzip.open(os.path.join(root, CHANGELOG), "rt") as f:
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


def cpack(build, folder):
    result = run(["cpack", "-G", "DEB", "-B", folder], cwd=build)
    debs = [f for f in os.listdir(folder) if f.endswith(".deb")] if os.path.isdir(folder) else []
    if result.returncode != 0 or len(debs) != 1:
        print(f"cpack failed ({result.returncode}):\n{result.stdout}{result.stderr}")
        return None
    return os.path.join(folder, debs[0])


def installed_files(build, stage):
    """What `cmake --install` puts in place: the package's contents."""
    result = run(["cmake", "--install", build, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=stage))
    check(result.returncode == 0, f"cmake --install: {result.stderr}")
    return {os.path.relpath(os.path.join(folder, f), stage)
            for folder, _, files in os.walk(stage) for f in files}


def check_reproducible(build, source, deb, work):
    """A second cpack run, later and elsewhere, gives the same bytes, every time in them the
    last commit's (without SOURCE_DATE_EPOCH)."""
    time.sleep(1.1)  # a time stamp of the run itself would differ now
    again = cpack(build, os.path.join(work, "again"))
    if not check(again, "the second cpack run failed"):
        return
    with open(deb, "rb") as a, open(again, "rb") as b:
        check(a.read() == b.read(), f"two cpack runs differ: {deb} {again}")
    commit = run(["git", "-C", source, "log", "-1", "--format=%ct"])
    if commit.returncode != 0:
        return
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, timeout=60)
    times = subprocess.run(["tar", "-tv", "--full-time"], input=tar.stdout, capture_output=True,
                           timeout=60, env=dict(os.environ, TZ="UTC")).stdout.decode()
    when = datetime.datetime.fromtimestamp(int(commit.stdout), datetime.timezone.utc)
    stamp = when.strftime("%Y-%m-%d %H:%M:%S")
    other = [line for line in times.splitlines() if stamp not in line]
    check(times and not other, f"files not dated at the last commit ({stamp}): {other[:3]}")


def release_date(root):
    """The newest changelog entry's day, as the manual pages and the metadata carry it."""
    with gzip.open(os.path.join(root, CHANGELOG), "rt") as f:
        trailer = next(line for line in f if line.startswith(" -- "))
    return email.utils.parsedate_to_datetime(trailer.split("  ", 1)[1]).strftime("%Y-%m-%d")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    os.environ.pop("SOURCE_DATE_EPOCH", None)
    deb = cpack(args.build, os.path.join(args.work, "deb"))
    if not deb:
        return 1

    lintian = run(["lintian", "--tag-display-limit", "0", deb])
    findings = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check(not findings, "lintian:\n  " + "\n  ".join(findings))

    listing = run(["dpkg-deb", "-c", deb]).stdout
    packaged = {line.split()[-1].removeprefix("./") for line in listing.splitlines()
                if not line.startswith("d")}
    stage = os.path.join(args.work, "stage")
    installed = installed_files(args.build, stage)
    check(packaged == installed, f"the package holds {sorted(packaged - installed)} beyond the "
          f"install and lacks {sorted(installed - packaged)}")
    for path in CONTENTS:
        check(path in packaged, f"the package lacks /{path}")
    root = os.path.join(args.work, "root")
    run(["dpkg-deb", "-x", deb, root])
    if not failures:
        # The release's version, without the Debian revision.
        release = run(["dpkg-deb", "-f", deb, "Version"]).stdout.strip().rsplit("-", 1)[0]
        date = release_date(root)
        # Every program the install puts in place has its manual page, and each page a program.
        programs = {os.path.basename(p): p for p in installed
                    if os.stat(os.path.join(stage, p)).st_mode & stat.S_IXUSR}
        pages = {re.sub(r"\.\d\.gz$", "", os.path.basename(p)): p for p in installed
                 if re.match(r"usr/share/man/man\d/", p)}
        check(set(programs) == set(pages), f"programs {sorted(programs)}, pages {sorted(pages)}")
        for name in sorted(set(programs) & set(pages)):
            check_manual_page(root, programs[name], pages[name], date)
        check_settings_description(root)
        check_desktop_entry(root, "usr/share/applications/screensavers/purunimo.desktop", HACK)
        if WAYLAND in packaged:
            # GNOME's session starts the idle mode; a conffile, as everything in /etc.
            fields = check_desktop_entry(root, AUTOSTART, WAYLAND)
            check("--idle" in fields.get("Exec", "") and fields.get("OnlyShowIn") == "GNOME;",
                  f"the autostart entry runs {fields.get('Exec')!r} on {fields.get('OnlyShowIn')}")
            conffiles = run(["dpkg-deb", "-I", deb, "conffiles"]).stdout.split()
            check(conffiles == ["/" + AUTOSTART], f"the package's conffiles: {conffiles}")
        check_metainfo(root, release, date)
        check_copyright(root, args.source)
        check_versions(root, deb, programs.values())
        check_hardening(root, programs.values())
        check_reproducible(args.build, args.source, deb, args.work)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
