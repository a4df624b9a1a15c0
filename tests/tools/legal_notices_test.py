#!/usr/bin/env python3
"""Checks that the legal notices name every third-party library the program links.

Usage: legal_notices_test.py <program> <legal notices file> <build folder>

Follows the program's NEEDED entries through the project's own shared libraries (those inside the
build folder) and fails, naming the library, when one of the others is neither part of the system's
C and C++ runtime nor named by a notice.
"""
import os
import subprocess
import sys

# Libraries of the C/C++ runtime and the sanitizers: part of the system, no notice of ours.
RUNTIME = ("linux-vdso", "ld-linux", "libc.so", "libm.so", "libstdc++", "libgcc_s", "libpthread",
           "libdl.so", "librt.so", "libasan", "libubsan", "liblsan", "libtsan")
# Library name prefix -> the name its notice goes by.
NOTICES = {
    "libQt5": "Qt 5",
    "libasound": "ALSA",
    "libqt5keychain": "QtKeychain",
    # Qt's OpenGL-enabled GUI module brings the system's GL dispatch with it.
    "libGL": "Qt 5",
    "libOpenGL": "Qt 5",
    "libGLX": "Qt 5",
}


def needed(path):
    out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    names = []
    for line in out.splitlines():
        if "(NEEDED)" in line and "[" in line:
            names.append(line.split("[", 1)[1].split("]", 1)[0])
    return names


def resolved(path):
    out = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        parts = line.strip().split()
        if len(parts) >= 3 and parts[1] == "=>":
            found[parts[0]] = os.path.realpath(parts[2])
    return found


def main():
    program, notices_file, build = sys.argv[1], sys.argv[2], os.path.realpath(sys.argv[3])
    with open(notices_file, encoding="utf-8") as f:
        notices = f.read()
    where = resolved(program)
    todo, seen, third = [program], set(), set()
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        for name in needed(path):
            target = where.get(name)
            if target and (target + os.sep).startswith(build + os.sep):
                todo.append(target)
            else:
                third.add(name)
    errors = []
    for name in sorted(third):
        if name.startswith(RUNTIME):
            continue
        notice = next((n for prefix, n in NOTICES.items() if name.startswith(prefix)), None)
        if notice is None:
            errors.append(f"{name}: linked by the program, but no notice is known for it")
        elif notice not in notices:
            errors.append(f"{name}: linked by the program, but {notices_file} does not name \"{notice}\"")
    for e in errors:
        print(e)
    print(f"{len(third)} libraries linked from outside the project, {len(errors)} without a notice")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
