#!/usr/bin/env python3
"""Every source of the program and its tests compiled for 64-bit ARM, syntax and warnings only:
the commands of the build's compile_commands.json with the compiler swapped for the aarch64 cross
compiler, and -Werror kept. Headers of the host that are not the C library's (Qt, GoogleTest,
Google Benchmark) are taken from /usr/include after the cross compiler's own.

usage: compile_for_aarch64.py BUILD_DIR [JOBS]"""
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys

CROSS = "aarch64-linux-gnu-g++"


def cross_command(entry):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out = [CROSS]
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD") or word.startswith("-g"):
            continue
        out.append(word)
    # The host's x86-64 multiarch folders hold only Qt here; the C library's headers are the
    # cross compiler's.
    return out + ["-fsyntax-only", "-idirafter", "/usr/include"]


def compile_one(entry):
    command = cross_command(entry)
    done = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], done.returncode, done.stderr


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which(CROSS) is None:
        print(f"FAILED: {CROSS} is not installed (tools/setup.sh installs it)", file=sys.stderr)
        return 1
    with open(os.path.join(sys.argv[1], "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    # A file compiled into several targets with the same flags is compiled once.
    unique = {}
    for entry in entries:
        key = (entry["file"], " ".join(cross_command(entry)[1:]).replace(entry["file"], ""))
        unique.setdefault(key, entry)
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 1
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for file, code, errors in pool.map(compile_one, unique.values()):
            if code != 0:
                failed += 1
                print(f"FAILED for aarch64: {file}\n{errors}", file=sys.stderr)
    print(f"{len(unique) - failed} of {len(unique)} sources compile for aarch64")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
