#!/usr/bin/env python3
"""The stand-in host as a command's author meets it: examples/author-bench.sh
on the example selection with the command itself standing for the author's
(its answer checked clean and drawn), a bad selection refused with its line
numbers and nothing written, a bad answer listed line by line, the two unit
buttons set either way, and --help after every subcommand.

    author_bench_check.py TARVIK_HOST ROOT WORK
"""
import os
import shutil
import subprocess
import sys

host, root, work = (os.path.abspath(a) for a in sys.argv[1:4])
failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


def run(*args, **kw):
    return subprocess.run([host, *args], capture_output=True, text=True, **kw)


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

# The command itself, headless, as the author's command.
command = os.path.join(work, "tarvik-cmd")
with open(command, "w") as f:
    f.write(f'#!/bin/sh\nexec "{host}" run "$(dirname "$0")"\n')
os.chmod(command, 0o755)
bench = subprocess.run(
    ["bash", os.path.join(root, "examples/author-bench.sh"), command,
     os.path.join(root, "examples/selection.txt"), os.path.join(work, "bench")],
    capture_output=True, text=True, env={**os.environ, "TARVIK_HOST": host})
expect(bench.returncode == 0, f"author-bench.sh failed: {bench.stdout}{bench.stderr}")
expect(os.path.exists(os.path.join(work, "bench/answer.svg")), "author-bench.sh drew no answer")
with open(os.path.join(work, "bench/host.txt"), "rb") as f:
    expect(b"\r\nci 50 25 10\r\n" in f.read(), "the host file lacks the selection")

# A selection with bad lines: each named with its number, nothing written.
bad_selection = os.path.join(work, "bad-selection.txt")
with open(bad_selection, "w") as f:
    f.write("lc5\npt 1 2 3\nci 0 0 5\nlg10\nhp1 0 0\n")
refused = run("pick", os.path.join(work, "refused"), "--p1", "0,0", "--p2", "1,0", "--p3", "2,2",
              "--selection", bad_selection)
expect(refused.returncode == 1, f"a bad selection: exit {refused.returncode}")
for number in (2, 4, 5):
    expect(f"bad-selection.txt:{number}: " in refused.stderr,
           f"a bad selection's line {number} is not named: {refused.stderr}")
expect("bad-selection.txt:3:" not in refused.stderr, "a good line of a selection is named")
expect(not os.path.exists(os.path.join(work, "refused/JWC_TEMP.TXT")),
       "a refused selection wrote a host file")
missing = run("pick", os.path.join(work, "refused"), "--p1", "0,0", "--p2", "1,0", "--p3", "2,2",
              "--selection", os.path.join(work, "none.txt"))
expect(missing.returncode == 1 and "cannot read" in missing.stderr,
       f"a missing selection: exit {missing.returncode}, {missing.stderr}")

# An answer with bad lines: listed on standard output, exit 1.
bad_answer = os.path.join(work, "bad-answer.txt")
with open(bad_answer, "wb") as f:
    f.write(b"lg0\r\nly2\r\nqq 1\r\npt 1 2 1 0 12\r\nci 0 0 5\r\n")
listed = run("check", bad_answer)
expect(listed.returncode == 1, f"a bad answer: exit {listed.returncode}")
expect([line.split(": ")[0] for line in listed.stdout.splitlines()]
       == [f"{bad_answer}:3", f"{bad_answer}:4"], f"a bad answer's list: {listed.stdout}")
clean = run("check", os.path.join(root, "tests/fixtures/empty-answer.txt"))
expect(clean.returncode == 0 and clean.stdout == "", f"the empty answer: {clean.stdout}")

# The unit's radio buttons are a pair: clearing one checks the other.
answers = {}
for setting in ("RadioButton1=0", "RadioButton2=1", "RadioButton1=1", "RadioButton2=0"):
    folder = os.path.join(work, setting)
    run("pick", folder, "--p1", "0,0", "--p2", "1000,0", "--p3", "500,200")
    done = run("run", folder, "--set", "CheckBox2=1", "--set", setting)
    expect(done.returncode == 0, f"--set {setting}: {done.stderr}")
    with open(os.path.join(folder, "JWC_TEMP.TXT"), "rb") as f:
        answers[setting] = f.read()
expect(answers["RadioButton1=0"] == answers["RadioButton2=1"], "RadioButton1=0 is not metres")
expect(answers["RadioButton1=1"] == answers["RadioButton2=0"], "RadioButton2=0 is not millimetres")
expect(answers["RadioButton1=0"] != answers["RadioButton1=1"], "the unit buttons change nothing")

# --help after any subcommand: its usage, exit 0, wherever it stands.
for args in (["dump"], ["reemit", "a"], ["pick", "d"], ["run", "d", "--cancel"], ["check"],
             ["render", "a", "b"], ["demo"]):
    shown = run(*args, "--help", cwd=work)
    lines = shown.stdout.splitlines()
    expect(shown.returncode == 0 and len(lines) == 2 and lines[0] == "usage:"
           and lines[1].startswith(f"  tarvik-host {args[0]} "),
           f"{args[0]} --help: exit {shown.returncode}, {shown.stdout!r}")
expect(not os.path.exists(os.path.join(work, "d")), "--help was taken for a folder")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
