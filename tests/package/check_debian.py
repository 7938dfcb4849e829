#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Debian source package as a distribution builds it: in a clean bookworm build chroot
(mmdebstrap's buildd variant) with nothing but its Build-Depends, from the release's source
tarball as the upstream tarball, by an unprivileged user.
  check_debian.py chroot --work FOLDER
      makes the chroot (FOLDER/chroot), which the steps below share within a run
  check_debian.py build --profile nocheck|check --source SOURCE_TREE --build BUILD_TREE
                  --work FOLDER [--jobs N]
      nocheck: under the nocheck profile, with only the Build-Depends it keeps; the tests
      are not configured. check: with every Build-Depends, under Debian's build flags with
      another fortify level (a distribution that asks for level 3); the unit tests run, every
      compile and link line shows the flags it was given (blhc), the packages hold the files
      of the CMake install and say of themselves what CPack's says, the nocheck build's
      packages are the same bytes, and lintian finds no error and no warning.
  check_debian.py autopkgtest --work FOLDER
      the package's autopkgtest (debian/tests) on the packages of the check build, in the
      chroot
  check_debian.py clean --work FOLDER
      removes the chroot, keeping the builds' logs and packages
Every command in the chroot runs in a mount and process namespace of its own: its mounts
and whatever it leaves running end with it."""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys

SKIPPED = 77  # ctest's skip status: no root to make or enter a chroot
SUITE = "bookworm"
BUILDER = "builder"
RETRIES = 'Acquire::Retries "3";'  # apt's, in and for the chroot: the archive is a network away
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(argv, timeout=900, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, timeout=timeout,
                          stdin=subprocess.DEVNULL, **kwargs)


def isolated(argv, root=None):
    """argv in a mount and process namespace of its own (everything it starts ends with
    it); with root, the chroot's /proc and /dev mounted there first."""
    mounts = ""
    if root:
        mounts = 'mount -t proc proc "$0/proc" && mount --rbind /dev "$0/dev" && '
    return ["unshare", "--mount", "--propagation", "private", "--pid", "--fork", "--",
            "sh", "-c", mounts + 'shift; exec "$@"', root or "-", "-", *argv]


def in_chroot(root, script, user=None, env=(), timeout=900):
    """A shell script in the chroot, as root or as the builder, with a clean environment."""
    base = ["PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LANG=C.UTF-8", "HOME=/build/home"]
    argv = ["chroot"] + (["--userspec", f"{user}:{user}"] if user else []) + \
        [root, "/usr/bin/env", "-i", *base, *env, "/bin/sh", "-ec", script]
    return run(isolated(argv, root), timeout=timeout)


def changelog_version(source):
    with open(os.path.join(source, "debian", "changelog")) as f:
        return re.match(r"purunimo \(([^)]+)\)", f.readline()).group(1)


def not_root():
    if os.geteuid() == 0:
        return False
    print("a build chroot needs root (mmdebstrap, chroot, mounts): skipped")
    return True


def make_chroot(work):
    root = os.path.join(work, "chroot")
    remove_chroot(root)
    os.makedirs(work, exist_ok=True)
    made = run(isolated(["mmdebstrap", "--variant=buildd", f"--aptopt={RETRIES}", SUITE, root]),
               timeout=600)
    if not check(made.returncode == 0, f"mmdebstrap: {made.stdout}{made.stderr}"):
        return report()
    # The builder owns /build; apt's lists come back for build-dep.
    ready = in_chroot(root, f"""
        echo '{BUILDER}:x:1000:1000::/build/home:/bin/sh' >>/etc/passwd
        echo '{BUILDER}:x:1000:' >>/etc/group
        mkdir -p /build/home && chown -R 1000:1000 /build
        apt-get update -q""", timeout=600)
    check(ready.returncode == 0, f"the chroot's set-up: {ready.stdout}{ready.stderr}")
    return report()


def remove_chroot(root):
    """Nothing is mounted in the chroot outside its commands' namespaces, so nothing under
    it is the host's; refuse all the same if something is."""
    for name in ("proc", "dev"):
        if os.path.ismount(os.path.join(root, name)):
            raise SystemExit(f"{root}/{name} is mounted; not removing the chroot")
    shutil.rmtree(root, ignore_errors=True)


def nocheck_dependencies(source):
    """The Build-Depends that debian/control marks <!nocheck>."""
    with open(os.path.join(source, "debian", "control")) as f:
        return re.findall(r"([a-z0-9][a-z0-9.+-]*)[^,\n]*<!nocheck>", f.read())


def build(args):
    root = os.path.join(args.work, "chroot")
    if not check(os.path.isdir(os.path.join(root, "build")), f"no chroot in {root}"):
        return report()
    version = changelog_version(args.source)
    upstream = version.rsplit("-", 1)[0]
    out = os.path.join(args.work, args.profile)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    # The release's tarball is the upstream tarball, unpacked as a sponsor would.
    place = os.path.join(root, "build", "src")
    shutil.rmtree(place, ignore_errors=True)
    os.makedirs(place)
    orig = os.path.join(place, f"purunimo_{upstream}.orig.tar.gz")
    epoch = run(["dpkg-parsechangelog", "-l", os.path.join(args.source, "debian", "changelog"),
                 "-S", "Timestamp"]).stdout.strip()
    tarball = run([os.path.join(args.source, "packaging", "make-source-tarball"), upstream,
                   epoch, args.source, orig])
    if not check(tarball.returncode == 0, f"make-source-tarball: {tarball.stderr}"):
        return report()

    nocheck = args.profile == "nocheck"
    profile = ["-P", "nocheck"] if nocheck else []
    deps = in_chroot(root, f"""
        cd /build/src && tar -xzf purunimo_{upstream}.orig.tar.gz && chown -R 1000:1000 .
        cd purunimo-{upstream}
        DEBIAN_FRONTEND=noninteractive apt-get build-dep -q -y --no-install-recommends \
            {' '.join(profile)} ./""", timeout=900)
    if not check(deps.returncode == 0, f"apt-get build-dep: {deps.stdout}{deps.stderr}"):
        return report()
    if nocheck:
        marked = nocheck_dependencies(args.source)
        there = in_chroot(root, "dpkg-query -W -f '${Package} ${Status}\\n' " + " ".join(marked)
                          + " 2>/dev/null || true").stdout
        check(marked and "ok installed" not in there,
              f"packages marked <!nocheck> installed for the nocheck build: {there}")

    options = f"parallel={args.jobs}" + (" nocheck" if nocheck else "")
    # Ubuntu's fortify level instead of Debian's: the project must not define its own beside
    # it. The same flags in both builds, whose packages must then be the same.
    env = [f"DEB_BUILD_OPTIONS={options}", "DEB_CPPFLAGS_STRIP=-D_FORTIFY_SOURCE=2",
           "DEB_CPPFLAGS_APPEND=-D_FORTIFY_SOURCE=3"]
    if nocheck:
        env.append("DEB_BUILD_PROFILES=nocheck")
    built = in_chroot(root, f"cd /build/src/purunimo-{upstream} && dpkg-buildpackage -us -uc",
                      user=BUILDER, env=env, timeout=1500)
    text = built.stdout + built.stderr
    log = os.path.join(out, "build.log")
    architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
    with open(log, "w") as f:
        # blhc reads the architecture from the log's first line, as a build daemon's has it.
        f.write(f"dpkg-buildpackage: info: host architecture {architecture}\n{text}")
    for name in os.listdir(place):
        if os.path.isfile(os.path.join(place, name)):
            shutil.move(os.path.join(place, name), os.path.join(out, name))
    if not check(built.returncode == 0, f"dpkg-buildpackage failed, see {log}:\n"
                 + "\n".join(text.splitlines()[-30:])):
        return report()

    main_deb = os.path.join(out, f"purunimo_{version}_{architecture}.deb")
    debs = sorted(n for n in os.listdir(out) if n.endswith(".deb"))
    check(os.path.isfile(main_deb) and any(n.startswith("purunimo-dbgsym_") for n in debs),
          f"the packages built: {debs}")
    compiles = [line for line in text.splitlines() if re.search(r"\s-c\s\S+\.(cpp|c)\b", line)]
    check(len(compiles) > 20, f"only {len(compiles)} compile lines in the log")
    for line in compiles:
        defines = re.findall(r"-D_FORTIFY_SOURCE=\d", line)
        if not check(defines == ["-D_FORTIFY_SOURCE=3"], f"fortify defines {defines} in {line}"):
            break
        if not check(not re.search(r"-Werror(\s|$)", line), f"-Werror in a packager's build: {line}"):
            break
    check("redefined" not in text, "a macro redefined in the build")
    if nocheck:
        check("-DBUILD_TESTING=OFF" in text, "the tests configured under nocheck")
        check(not re.search(r"gtest|unit_tests|Test +#", text),
              "a test built or run under nocheck")
        return report()
    check(re.search(r"100% tests passed, 0 tests failed out of [1-9]", text) and
          "unit." in text, "the build ran no unit tests")
    blhc = run(["blhc", "--all", log])
    check(blhc.returncode == 0, f"blhc:\n{blhc.stdout}{blhc.stderr}")
    changes = [os.path.join(out, n) for n in os.listdir(out) if n.endswith(".changes")]
    lintian = run(["lintian", "--pedantic", "--tag-display-limit", "0", *changes])
    findings = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check(not findings, "lintian on the source and binary packages:\n  " + "\n  ".join(findings))
    if os.path.isfile(main_deb):
        expected = installed_files(args.build, os.path.join(args.work, "stage"))
        packaged = deb_files(main_deb)
        check(packaged == expected, "the package's files differ from the CMake install: "
              f"only packaged {sorted(packaged - expected)}, only installed "
              f"{sorted(expected - packaged)}")
        check_same_as_cpack(main_deb, args.build, os.path.join(args.work, "cpack"))
        unchecked = os.path.join(args.work, "nocheck", os.path.basename(main_deb))
        check(os.path.isfile(unchecked) and contents(unchecked) == contents(main_deb),
              f"the nocheck build's package differs from this one's: {unchecked}")
    return report()


def contents(deb):
    """Each file's name, mode and bytes (hashed), as the package installs them."""
    folder = deb + ".files"
    shutil.rmtree(folder, ignore_errors=True)
    run(["dpkg-deb", "-x", deb, folder])
    found = {}
    for place, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(place, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = (os.stat(path).st_mode,
                                                        hashlib.sha256(f.read()).hexdigest())
    shutil.rmtree(folder, ignore_errors=True)
    return found


def deb_files(deb):
    listing = run(["dpkg-deb", "-c", deb]).stdout
    return {line.split()[-1].removeprefix("./") for line in listing.splitlines()
            if not line.startswith("d")}


def installed_files(build, stage):
    shutil.rmtree(stage, ignore_errors=True)
    env = dict(os.environ, DESTDIR=stage)
    result = run(["cmake", "--install", build, "--prefix", "/usr"], env=env)
    check(result.returncode == 0, f"cmake --install: {result.stderr}")
    return {os.path.relpath(os.path.join(folder, f), stage)
            for folder, _, files in os.walk(stage) for f in files}


def check_same_as_cpack(deb, build, folder):
    """The package says of itself what CPack's says (debian/control and package.cmake
    each give it)."""
    shutil.rmtree(folder, ignore_errors=True)
    made = run(["cpack", "-G", "DEB", "-B", folder], cwd=build)
    ours = [os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".deb")] \
        if os.path.isdir(folder) else []
    if not check(made.returncode == 0 and len(ours) == 1, f"cpack: {made.stdout}{made.stderr}"):
        return
    for field in ("Package", "Version", "Architecture", "Maintainer", "Section", "Priority",
                  "Depends", "Recommends", "Suggests", "Homepage", "Description"):
        theirs, cpacks = (run(["dpkg-deb", "-f", d, field]).stdout for d in (deb, ours[0]))
        check(theirs == cpacks, f"{field}: debian/ gives {theirs!r}, CPack {cpacks!r}")


def autopkgtest(args):
    root = os.path.join(args.work, "chroot")
    built = os.path.join(args.work, "check")
    names = os.listdir(built) if os.path.isdir(built) else []
    dsc = [os.path.join(built, n) for n in names if n.endswith(".dsc")]
    debs = [os.path.join(built, n) for n in names
            if n.startswith("purunimo_") and n.endswith(".deb")]
    if not check(len(dsc) == 1 and len(debs) == 1, f"no check build's packages in {built}"):
        return report()
    output = os.path.join(args.work, "autopkgtest")
    shutil.rmtree(output, ignore_errors=True)
    # autopkgtest's own commands in the chroot share this namespace's mounts.
    tested = run(isolated(["autopkgtest", "--output-dir", output, *debs, *dsc, "--",
                           "chroot", root], root), timeout=1200)
    check(tested.returncode == 0,
          f"autopkgtest: status {tested.returncode} (see {output}):\n"
          + "\n".join((tested.stdout + tested.stderr).splitlines()[-40:]))
    return report()


def report():
    for failure in failures:
        print(failure)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("step", choices=("chroot", "build", "autopkgtest", "clean"))
    parser.add_argument("--work", required=True)
    parser.add_argument("--profile", choices=("nocheck", "check"))
    parser.add_argument("--source")
    parser.add_argument("--build")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    if not_root():
        return SKIPPED
    if args.step == "chroot":
        return make_chroot(args.work)
    if args.step == "build":
        if not (args.profile and args.source and args.build):
            parser.error("build needs --profile, --source and --build")
        return build(args)
    if args.step == "autopkgtest":
        return autopkgtest(args)
    remove_chroot(os.path.join(args.work, "chroot"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
