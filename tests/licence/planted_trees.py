#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tools/spdx-headers --check on planted trees that are no checkout of their own: with git
on the PATH and without it (a distribution's build chroot has none), it walks the folder,
lists each source without the licence line and leaves out what builds put there.
  planted_trees.py TOOL WORK"""
import os
import shutil
import subprocess
import sys

TAG = "// SPDX-License-Identifier: MIT\n"
# Path, text; the files expected in the list are those marked True.
PLANTED = [
    ("src/core/kept.cpp", TAG + "int a;\n", False),
    ("src/core/bare.cpp", "int b;\n", True),
    ("debian/rules", "#!/usr/bin/make -f\n%:\n\tdh $@\n", True),
    ("debian/tests/programs", "#!/bin/sh\nexit 0\n", True),
    ("debian/purunimo/usr/share/doc/staged.py", "x = 1\n", False),
    ("build/native/CMakeCache.txt", "", False),
    ("build/native/generated.cpp", "int c;\n", False),
    ("packaging/a-build/CMakeCache.txt", "", False),
    ("packaging/a-build/generated.cpp", "int d;\n", False),
    ("README.md", "no source\n", False),
]


def main():
    tool, work = sys.argv[1:3]
    tree = os.path.join(work, "tree")
    shutil.rmtree(work, ignore_errors=True)
    for name, text, _ in PLANTED:
        os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
        with open(os.path.join(tree, name), "w") as f:
            f.write(text)
    # A folder on the PATH with python3 and nothing else: no git to ask.
    bare = os.path.join(work, "bin")
    os.makedirs(bare)
    os.symlink(sys.executable, os.path.join(bare, "python3"))
    expected = sorted(f'{name}: no "SPDX-License-Identifier: MIT" in its first line'
                      for name, _, listed in PLANTED if listed)
    failures = []
    for label, path in (("git on the PATH", os.environ["PATH"]), ("no git", bare)):
        result = subprocess.run([sys.executable, tool, "--check", tree], capture_output=True,
                                text=True, env=dict(os.environ, PATH=path))
        if result.returncode != 1 or sorted(result.stdout.splitlines()) != expected:
            failures.append(f"{label}: status {result.returncode}, listed:\n{result.stdout}"
                            f"{result.stderr}")
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
