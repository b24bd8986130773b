#!/usr/bin/env python3
"""Compiles program sources on their own, syntax only and without precompiled headers, so a file
that leans on a neighbour's include (hidden in a batch build) fails here.

Usage: check-includes.py BUILD_DIR [--all] [--jobs N]
Checks the sources changed in the last session's commits (three hours up to HEAD) or not yet
committed, with the source of each changed header; --all checks every source. Reads BUILD_DIR/compile_commands.json: in a
batch build the commands name the batch files, and each batch's own sources are checked with its
command, whose flags every source of the target shares.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("--all", action="store_true")
parser.add_argument("--jobs", type=int, default=os.cpu_count())
options = parser.parse_args()
build = os.path.abspath(options.build)
top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
source_root = top + "/src/"
included = re.compile(r'^#include "([^"]+\.cpp)"', re.M)


def git(*args):
    return subprocess.run(["git", *args], cwd=top, capture_output=True, text=True).stdout.split()


def changed_files():
    """Files under src/ changed in the three hours of commits up to HEAD, or not yet committed."""
    head_time = int((git("log", "-1", "--format=%ct") or ["0"])[0])
    since = f"--since={head_time - 3 * 3600}"
    names = set(git("log", since, "--name-only", "--format=", "--", "src"))
    names |= set(git("diff", "--name-only", "HEAD", "--", "src"))
    names |= set(git("ls-files", "--others", "--exclude-standard", "--", "src"))
    return {os.path.join(top, n) for n in names if os.path.exists(os.path.join(top, n))}


def wanted(sources):
    if options.all:
        return sources
    changed = changed_files()
    return {s for s in sources if s in changed or s[: -len(".cpp")] + ".h" in changed}


def syntax_only(command, source):
    args, drop = [], False
    for arg in shlex.split(command):
        if drop:
            drop = False
            continue
        if arg in ("-o", "-include", "-MT", "-MF"):
            drop = True
            continue
        if arg in ("-c", "-MD") or arg.startswith("-Winvalid-pch") or "cmake_pch" in arg:
            continue
        args.append(arg)
    # The batch (or the source itself) is the last argument.
    return args[:-1] + ["-fsyntax-only", source]


checks = {}
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    path = entry["file"]
    if "/unity_" in path and path.endswith(".cxx"):
        sources = included.findall(open(path).read())
    else:
        sources = [path]
    for source in sources:
        if source.startswith(source_root) and source not in checks:
            checks[source] = (syntax_only(entry["command"], source), entry["directory"])


checks = {s: checks[s] for s in wanted(set(checks))}


def run(item):
    source, (args, directory) = item
    result = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return source, result.returncode, result.stderr


failed = 0
with ThreadPoolExecutor(options.jobs) as pool:
    for source, code, errors in pool.map(run, sorted(checks.items())):
        if code != 0:
            failed += 1
            sys.stderr.write(errors)
print(f"{len(checks)} sources compiled on their own, {failed} failed")
sys.exit(1 if failed else 0)
