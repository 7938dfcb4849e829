#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of the shipped Windows files, without Wine.

  check_release.py shipped --objdump OBJDUMP SCR
      the .scr as it ships: imports only KnownDLLs, stripped with a debug link to the
      symbols file beside it (which holds the stack protector), large-address aware, NX and
      relocatable, no link time, the manifest with the supported Windows versions and no
      DPI awareness.
  check_release.py reproducible --source DIR --build32 DIR --build64 DIR --work DIR [--jobs N]
      builds the whole release with tools/release in a copy of the sources whose path holds
      a unique marker, at this time; fails when the marker (a build path) or this time is
      in any file, and when any file differs from the release made from the given build
      trees (built in another folder at another time) with the browser page beside it.
"""
import argparse
import binascii
import calendar
import io
import os
import secrets
import shutil
import struct
import subprocess
import sys
import time
import zipfile

# The libraries Windows always loads from the system (the registry's KnownDLLs on every
# version from 7 to 11), so an import of them is never looked for beside the program.
# ntdll is loaded before any of them.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll",
    "imagehlp.dll", "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll",
    "nsi.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll",
    "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll",
    "ws2_32.dll",
}
SUPPORTED_OS = {  # Windows 7, 8, 8.1, 10 and 11
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}
LARGE_ADDRESS_AWARE = 0x0020
DYNAMIC_BASE, NX_COMPAT = 0x0040, 0x0100


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Pe:
    """The few header fields of a PE file that the checks read, and its sections."""

    def __init__(self, data):
        at = struct.unpack_from("<I", data, 0x3C)[0]
        check(data[at:at + 4] == b"PE\0\0", "not a PE file")
        (_, count, self.stamp, symbol_table, self.symbols, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, at + 4)
        optional = at + 24
        self.dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
        # Long section names are "/offset" into the string table after the symbols.
        strings = symbol_table + 18 * self.symbols
        self.sections = {}
        for i in range(count):
            entry = optional + optional_size + 40 * i
            name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
            if name.startswith("/") and symbol_table:
                offset = strings + int(name[1:])
                name = data[offset:data.index(b"\0", offset)].decode("ascii", "replace")
            size, place = struct.unpack_from("<II", data, entry + 16)
            virtual_size = struct.unpack_from("<I", data, entry + 8)[0]
            self.sections[name] = data[place:place + min(size, virtual_size or size)]


def is_pe(data):
    return data[:2] == b"MZ" and len(data) > 0x40 and \
        data[struct.unpack_from("<I", data, 0x3C)[0]:][:4] == b"PE\0\0"


def objdump_lines(objdump, *arguments):
    return subprocess.run([objdump, *arguments], check=True, capture_output=True,
                          text=True).stdout.splitlines()


def shipped(args):
    path = args.scr
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    imports = [line.split(":", 1)[1].strip().lower()
               for line in objdump_lines(args.objdump, "-p", path) if "DLL Name:" in line]
    unknown = sorted(set(imports) - KNOWN_DLLS)
    if not imports or unknown:
        problems.append(f"imports of libraries that are no KnownDLLs: {unknown} (all: {imports})")
    pe = Pe(data)
    if pe.stamp != 0:
        problems.append(f"the PE header holds a link time ({pe.stamp})")
    if pe.symbols or any(n.startswith(".debug") for n in pe.sections):
        problems.append(f"not stripped: {pe.symbols} symbols, sections {list(pe.sections)}")
    if not pe.characteristics & LARGE_ADDRESS_AWARE:
        problems.append(f"not large-address aware (characteristics {pe.characteristics:#x})")
    if pe.dll_characteristics & (DYNAMIC_BASE | NX_COMPAT) != DYNAMIC_BASE | NX_COMPAT:
        problems.append(f"not relocatable and NX ({pe.dll_characteristics:#x})")
    # The debug link: the symbols file's name, padding to 4 bytes, and its CRC-32.
    link = pe.sections.get(".gnu_debuglink", b"")
    debug = path + ".debug"
    wanted_name = os.path.basename(debug).encode() + b"\0"
    if not link.startswith(wanted_name) or not os.path.isfile(debug):
        problems.append(f"no debug link to {debug}: {link[:40]!r}")
    else:
        with open(debug, "rb") as f:
            crc = binascii.crc32(f.read())
        crc_at = (len(wanted_name) + 3) // 4 * 4
        if link[crc_at:crc_at + 4] != struct.pack("<I", crc):
            problems.append("the debug link's CRC does not match the symbols file")
        symbols = objdump_lines(args.objdump, "-t", debug)
        names = {line.split()[-1].lstrip("_") for line in symbols if line.strip()}
        if "stack_chk_fail" not in names:
            problems.append("no stack protector in the program (__stack_chk_fail)")
        if not any("SetFixedGlState" in name for name in names):
            problems.append("the symbols file lacks the program's own functions")
    start, end = data.find(b"<assembly"), data.find(b"</assembly>")
    manifest = data[start:end].decode("utf-8", "replace") if 0 <= start < end else ""
    missing = sorted(i for i in SUPPORTED_OS if i not in manifest)
    if not manifest or missing:
        problems.append(f"no manifest, or it lacks supportedOS {missing}")
    for unwanted in ("dpiAware", "dpiAwareness", "Common-Controls"):
        if unwanted in manifest:
            problems.append(f"the manifest declares {unwanted}")
    check(not problems, f"{path}:\n  " + "\n  ".join(problems))
    print(f"{path}: imports {imports}; stripped, linked to its symbols; manifest as wanted")


# -- reproducibility --------------------------------------------------------------------


def source_files(source):
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], check=True, capture_output=True).stdout
    return [name for name in listed.decode().split("\0") if name]


def copy_sources(source, target):
    for name in source_files(source):
        origin = os.path.join(source, name)
        if not os.path.lexists(origin):
            continue  # deleted in the work tree, not yet committed
        os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
        shutil.copy2(origin, os.path.join(target, name), follow_symlinks=False)


def contents(path):
    """(name, bytes) of a file and, for a zip, of each member, uncompressed."""
    with open(path, "rb") as f:
        yield os.path.basename(path), f.read()
    if zipfile.is_zipfile(path):
        with zipfile.ZipFile(path) as z:
            for info in z.infolist():
                yield f"{os.path.basename(path)}:{info.filename}", z.read(info)


def clock_forms(start, end):
    """Texts in which a compiler or packer would write a time between start and end."""
    forms = set()
    for t in range(int(start) - 60, int(end) + 61, 60):
        for m in (time.gmtime(t), time.localtime(t)):
            # __DATE__, an ISO time, and __TIME__ to the minute
            forms |= {time.strftime(f, m) for f in ("%b %e %Y", "%Y-%m-%d %H:%M", "%H:%M:")}
    return forms


def leaks(name, data, marker, start, end, forms):
    found = []
    for form in (marker.encode(), marker.encode("utf-16-le")):
        if form in data:
            found.append(f"{name}: the build path (marker {marker!r}) at {data.find(form)}")
    if is_pe(data) and start - 2 <= Pe(data).stamp <= end + 2:
        found.append(f"{name}: the build's time in the PE header ({Pe(data).stamp})")
    if not zipfile.is_zipfile(io.BytesIO(data)):
        for form in forms:
            for encoded in (form.encode(), form.encode("utf-16-le")):
                if encoded in data:
                    found.append(f"{name}: the build's time as text {form!r}")
    return found


def zip_times(path, epoch):
    """Entries not dated at epoch (zip keeps local times in steps of two seconds)."""
    with zipfile.ZipFile(path) as z:
        return [f"{os.path.basename(path)}:{i.filename} is dated {i.date_time}, not "
                f"{time.gmtime(epoch)[:6]}" for i in z.infolist()
                if abs(calendar.timegm(i.date_time + (0, 0, 0)) - epoch) > 1]


def differences(ours, theirs):
    names = sorted(set(os.listdir(ours)) | set(os.listdir(theirs)))
    found = []
    for name in names:
        a, b = os.path.join(ours, name), os.path.join(theirs, name)
        if os.path.isdir(a) and os.path.isdir(b):  # the browser page's folder
            found += [f"{name}/{d}" for d in differences(a, b)]
            continue
        if not (os.path.isfile(a) and os.path.isfile(b)):
            found.append(f"{name} is in only one of the releases")
            continue
        mine, other = dict(contents(a)), dict(contents(b))
        if mine[name] == other[name]:
            continue
        parts = [n for n in sorted(set(mine) | set(other)) if n != name and
                 mine.get(n) != other.get(n)]
        found.append(f"{name} differs" + (f" (members {parts})" if parts else ""))
    return found


def reproducible(args):
    source = os.path.abspath(args.source)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or subprocess.run(
        ["git", "-C", source, "log", "-1", "--format=%ct"], check=True, capture_output=True,
        text=True).stdout.strip())
    marker = "relmark" + secrets.token_hex(6)
    shutil.rmtree(args.work, ignore_errors=True)
    copy = os.path.join(os.path.abspath(args.work), marker, "purunimo")
    copy_sources(source, copy)
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
    start = time.time()
    result = subprocess.run([os.path.join(copy, "tools", "release"), "-j", str(args.jobs)],
                            cwd=copy, env=env, capture_output=True, text=True)
    end = time.time()
    check(result.returncode == 0,
          f"tools/release failed in {copy}:\n{result.stdout[-3000:]}{result.stderr[-3000:]}")
    dist = os.path.join(copy, "dist")

    version = next(line.split("=", 1)[1] for line in open(
        os.path.join(args.build64, "CMakeCache.txt"), encoding="utf-8")
        if line.startswith("CMAKE_PROJECT_VERSION:STATIC="))
    theirs = os.path.join(os.path.abspath(args.work), "from-build-trees")
    subprocess.run([os.path.join(source, "packaging", "windows", "make-release"), version.strip(),
                    str(epoch), os.path.join(args.build32, "src"),
                    os.path.join(args.build64, "src"), theirs], check=True, env=env,
                   capture_output=True)
    subprocess.run([os.path.join(source, "tools", "release-web"), os.path.join(theirs, "web")],
                   cwd=source, check=True, env=env, capture_output=True)

    problems = []
    forms = clock_forms(start, end) - clock_forms(epoch, epoch)
    shipped = sorted(os.path.relpath(os.path.join(folder, name), dist)
                     for folder, _, names in os.walk(dist) for name in names)
    for name in shipped:
        path = os.path.join(dist, name)
        for part, data in contents(path):
            problems += leaks(part, data, marker, start, end, forms)
        if name.endswith(".zip"):
            problems += zip_times(path, epoch)
    different = differences(dist, theirs)
    if different:
        problems += different + ["(the release from the build trees: are they built from "
                                 "these sources?)"]
    check(not problems, "the release is not reproducible:\n  " + "\n  ".join(problems))
    print(f"built in {end - start:.0f} s under {copy}; no build path or build time in "
          f"{shipped}, each the same as the build trees' release")
    shutil.rmtree(args.work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    one = commands.add_parser("shipped")
    one.add_argument("--objdump", required=True)
    one.add_argument("scr")
    both = commands.add_parser("reproducible")
    for name in ("--source", "--build32", "--build64", "--work"):
        both.add_argument(name, required=True)
    both.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    try:
        {"shipped": shipped, "reproducible": reproducible}[args.command](args)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
