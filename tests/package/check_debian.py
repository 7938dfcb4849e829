#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Debian source package as a distribution builds it: dpkg-buildpackage in a clean
copy of the sources, under Debian's build flags with another fortify level, as a
distribution that asks for level 3 gives them. It must build, run the unit tests, show
every compile and link line with the flags it was given (blhc), give the files of the
CMake install plus a debug-symbols package, and lintian must find no error and no warning
in the source or the binary packages.
  check_debian.py --source SOURCE_TREE --build BUILD_TREE --work FOLDER [--jobs N]"""
import argparse
import os
import re
import shutil
import subprocess
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, timeout=900, **kwargs)


def source_files(source):
    """The tree's files as a clean checkout has them: git's list, else every file outside
    build trees."""
    listed = run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                  "--exclude-standard"])
    if listed.returncode == 0:
        return [name for name in listed.stdout.split("\0")
                if name and os.path.isfile(os.path.join(source, name))]
    names = []
    for folder, folders, files in os.walk(source):
        folders[:] = [f for f in folders if f not in ("build", "dist", ".git", "node_modules")]
        names += [os.path.relpath(os.path.join(folder, f), source) for f in files]
    return names


def copy_tree(source, target):
    for name in source_files(source):
        os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
        shutil.copy2(os.path.join(source, name), os.path.join(target, name))


def deb_files(deb):
    listing = run(["dpkg-deb", "-c", deb]).stdout
    return {line.split()[-1].removeprefix("./") for line in listing.splitlines()
            if not line.startswith("d")}


def installed_files(build, stage):
    env = dict(os.environ, DESTDIR=stage)
    result = run(["cmake", "--install", build, "--prefix", "/usr"], env=env)
    check(result.returncode == 0, f"cmake --install: {result.stderr}")
    return {os.path.relpath(os.path.join(folder, f), stage)
            for folder, _, files in os.walk(stage) for f in files}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    with open(os.path.join(args.source, "debian", "changelog")) as f:
        version = re.match(r"purunimo \(([^)]+)\)", f.readline()).group(1)
    tree = os.path.join(args.work, f"purunimo-{version}")
    copy_tree(args.source, tree)

    # Ubuntu's level instead of Debian's: the project must not define its own beside it.
    env = dict(os.environ, DEB_BUILD_OPTIONS=f"parallel={args.jobs}",
               DEB_CPPFLAGS_STRIP="-D_FORTIFY_SOURCE=2", DEB_CPPFLAGS_APPEND="-D_FORTIFY_SOURCE=3")
    for name in ("SOURCE_DATE_EPOCH", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS"):
        env.pop(name, None)
    build = run(["dpkg-buildpackage", "-us", "-uc"], cwd=tree, env=env)
    log = os.path.join(args.work, "build.log")
    architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
    with open(log, "w") as f:
        # blhc reads the architecture from the log's first line, as a build daemon's has it.
        f.write(f"dpkg-buildpackage: info: host architecture {architecture}\n")
        f.write(build.stdout + build.stderr)
    if not check(build.returncode == 0, f"dpkg-buildpackage failed, see {log}:\n"
                 + "\n".join((build.stdout + build.stderr).splitlines()[-30:])):
        return report()
    text = build.stdout + build.stderr

    check(re.search(r"100% tests passed, 0 tests failed out of [1-9]", text) and
          "unit." in text, "the build ran no unit tests")
    compiles = [line for line in text.splitlines() if re.search(r"\s-c\s\S+\.(cpp|c)\b", line)]
    check(len(compiles) > 20, f"only {len(compiles)} compile lines in the log")
    for line in compiles:
        defines = re.findall(r"-D_FORTIFY_SOURCE=\d", line)
        if not check(defines == ["-D_FORTIFY_SOURCE=3"], f"fortify defines {defines} in {line}"):
            break
        if not check(not re.search(r"-Werror(\s|$)", line), f"-Werror in a packager's build: {line}"):
            break
    check("redefined" not in text, "a macro redefined in the build")
    blhc = run(["blhc", "--all", log])
    check(blhc.returncode == 0, f"blhc:\n{blhc.stdout}{blhc.stderr}")

    debs = {name: os.path.join(args.work, name) for name in os.listdir(args.work)
            if name.endswith(".deb")}
    main_deb = debs.get(f"purunimo_{version}_{architecture}.deb")
    check(main_deb and any(name.startswith("purunimo-dbgsym_") for name in debs),
          f"the packages built: {sorted(debs)}")
    changes = [os.path.join(args.work, n) for n in os.listdir(args.work) if n.endswith(".changes")]
    lintian = run(["lintian", "--pedantic", "--tag-display-limit", "0", *changes])
    findings = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check(not findings, "lintian on the source and binary packages:\n  " + "\n  ".join(findings))
    if main_deb:
        expected = installed_files(args.build, os.path.join(args.work, "stage"))
        packaged = deb_files(main_deb)
        check(packaged == expected, "the package's files differ from the CMake install: "
              f"only packaged {sorted(packaged - expected)}, only installed "
              f"{sorted(expected - packaged)}")
        check_same_as_cpack(main_deb, args.build, os.path.join(args.work, "cpack"))
    return report()


def check_same_as_cpack(deb, build, folder):
    """The package says of itself what CPack's says (debian/control and package.cmake
    each give it)."""
    made = run(["cpack", "-G", "DEB", "-B", folder], cwd=build)
    ours = [os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".deb")] \
        if os.path.isdir(folder) else []
    if not check(made.returncode == 0 and len(ours) == 1, f"cpack: {made.stdout}{made.stderr}"):
        return
    for field in ("Package", "Version", "Architecture", "Maintainer", "Section", "Priority",
                  "Depends", "Recommends", "Description"):
        theirs, cpacks = (run(["dpkg-deb", "-f", d, field]).stdout for d in (deb, ours[0]))
        check(theirs == cpacks, f"{field}: debian/ gives {theirs!r}, CPack {cpacks!r}")


def report():
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
