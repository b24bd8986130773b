#!/usr/bin/env python3
"""Compiles program sources on their own, syntax only and without precompiled headers, so a file
that leans on a neighbour's include (hidden in a batch build) fails here.

Usage: check-includes.py BUILD_DIR [--all [--record]] [--jobs N]
Checks the sources changed since the commit named in .ci/includes-checked (the last commit at which
every source passed), or not yet committed, with the source of each changed header; without that
file, the sources of the last three hours of commits. --all checks every source, and --record then
writes HEAD to .ci/includes-checked when all of them pass. Reads BUILD_DIR/compile_commands.json:
in a batch build the commands name the batch files, and each batch's own sources are checked with
its command, whose flags every source of the target shares.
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
parser.add_argument("--record", action="store_true")
parser.add_argument("--jobs", type=int, default=os.cpu_count())
options = parser.parse_args()
build = os.path.abspath(options.build)
top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
source_root = top + "/src/"
included = re.compile(r'^#include "([^"]+\.cpp)"', re.M)


def git(*args):
    return subprocess.run(["git", *args], cwd=top, capture_output=True, text=True).stdout.split()


checked_record = os.path.join(top, ".ci", "includes-checked")


def last_checked_commit():
    """The commit at which every source last passed, when it is HEAD's own history."""
    if not os.path.exists(checked_record):
        return None
    commit = open(checked_record).read().strip()
    known = subprocess.run(["git", "merge-base", "--is-ancestor", commit, "HEAD"], cwd=top, capture_output=True)
    return commit if known.returncode == 0 else None


def changed_files():
    """Files under src/ changed since the last full check (or in the three hours of commits up to
    HEAD), or not yet committed."""
    checked = last_checked_commit()
    if checked:
        names = set(git("diff", "--name-only", checked, "HEAD", "--", "src"))
    else:
        head_time = int((git("log", "-1", "--format=%ct") or ["0"])[0])
        names = set(git("log", f"--since={head_time - 3 * 3600}", "--name-only", "--format=", "--", "src"))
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
if options.all and options.record and not failed:
    with open(checked_record, "w") as record:
        record.write(git("rev-parse", "HEAD")[0] + "\n")
sys.exit(1 if failed else 0)
