#!/usr/bin/env python3
"""Changes one numeric constant of engine/ and processor/ at a time and reports which changes
no test notices.

Each change is made in a scratch copy of the working tree (never in the files you work on), the
engine and processor test programs are rebuilt incrementally there and run; a change that builds
and passes every test has survived. Not run by CI: a full run takes a long time, so select with
--files, --limit and --start.

    tools/mutate-constants.py --list                     # the changes it would make
    tools/mutate-constants.py --files 'SyncDivision|SignalPath' --limit 20
    tools/mutate-constants.py --workers 2 --jobs 2       # two scratch copies, two compilers each

A number n becomes n + 1 when it is an integer and n x 1.1 otherwise (-n x 1.1 when that gives no
other text). Zeros and the integers 0 and 1 are left alone (they are identities and loop bounds,
not settings), as are numbers in comments, strings, preprocessor lines, static_asserts and
alignas. Results go to <scratch>/results.tsv; the survivors are printed at the end.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
FOLDERS = ("engine", "processor")
TARGETS = ("cavindel_engine_tests", "cavindel_processor_tests")

NUMBER = re.compile(r"(?<![\w.])((?:\d+\.\d*|\.\d+|\d+)(?:[eE][-+]?\d+)?)([fFuUlL]*)(?![\w.'])")
SKIP_LINE = re.compile(r"^\s*#|static_assert|alignas|JUCE_DECLARE|JUCE_LEAK")


@dataclass
class Mutant:
    path: str  # relative to the repository
    line: int  # 1-based
    column: int  # 0-based start of the number
    old: str
    new: str

    def describe(self):
        return f"{self.path}:{self.line}: {self.old} -> {self.new}"


def code_spans(text):
    """Yields (line number, line text with comments and string contents blanked)."""
    in_block = False
    for number, line in enumerate(text.split("\n"), start=1):
        out = []
        i = 0
        while i < len(line):
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    out.append(" " * (len(line) - i))
                    i = len(line)
                else:
                    out.append(" " * (end + 2 - i))
                    i = end + 2
                    in_block = False
                continue
            if line.startswith("//", i):
                out.append(" " * (len(line) - i))
                break
            if line.startswith("/*", i):
                in_block = True
                continue
            if line[i] in "\"'":
                quote = line[i]
                j = i + 1
                while j < len(line) and line[j] != quote:
                    j += 2 if line[j] == "\\" else 1
                out.append(quote + " " * (min(j, len(line)) - i - 1) + (quote if j < len(line) else ""))
                i = j + 1
                continue
            out.append(line[i])
            i += 1
        yield number, "".join(out)


def changed_number(text, suffix):
    is_float = any(c in text for c in ".eE") or "f" in suffix.lower()
    if not is_float:
        value = int(text)
        return None if value in (0, 1) else str(value + 1)
    value = float(text)
    if value == 0.0:
        return None
    for factor in (1.1, -1.1):
        candidate = "%.9g" % (value * factor)
        if "e" not in candidate and "." not in candidate:
            candidate += ".0"
        if float(candidate) != value:
            return candidate
    return None


def find_mutants(files_pattern):
    mutants = []
    for folder in FOLDERS:
        for path in sorted((REPO / folder).iterdir()):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = str(path.relative_to(REPO))
            if files_pattern and not re.search(files_pattern, relative):
                continue
            text = path.read_text()
            for number, code in code_spans(text):
                if SKIP_LINE.search(code):
                    continue
                for match in NUMBER.finditer(code):
                    new = changed_number(match.group(1), match.group(2))
                    if new is not None:
                        mutants.append(Mutant(relative, number, match.start(1), match.group(1), new))
    return mutants


def apply(mutant, original):
    lines = original.split("\n")
    line = lines[mutant.line - 1]
    assert line[mutant.column:mutant.column + len(mutant.old)] == mutant.old
    lines[mutant.line - 1] = line[:mutant.column] + mutant.new + line[mutant.column + len(mutant.old):]
    return "\n".join(lines)


def copy_tree(destination):
    """Copies the working tree's files (tracked and new, not ignored) where they differ."""
    listed = subprocess.run(["git", "-C", str(REPO), "ls-files", "-co", "--exclude-standard", "-z"],
                            check=True, capture_output=True).stdout.decode().split("\0")
    wanted = set(filter(None, listed))
    # Files moved or removed since the last copy would otherwise still be compiled there.
    for existing in [p for p in destination.rglob("*") if p.is_file() or p.is_symlink()]:
        if str(existing.relative_to(destination)) not in wanted:
            existing.unlink()
    for name in sorted(wanted):
        source = REPO / name
        target = destination / name
        if not source.is_file() or source.is_symlink():
            continue
        if target.is_file() and target.read_bytes() == source.read_bytes():
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(source, target)  # a new time stamp, so make rebuilds what depends on it


class Worker:
    def __init__(self, root, index, args):
        self.src = root / f"worker-{index}" / "src"
        self.build = root / f"worker-{index}" / "build"
        self.args = args
        self.env = dict(os.environ, CCACHE_BASEDIR=str(root), CCACHE_NOHASHDIR="1")
        self.timeout = args.test_timeout

    def prepare(self):
        self.src.mkdir(parents=True, exist_ok=True)
        copy_tree(self.src)
        # A run stopped in the middle of a change may have left objects built from it behind
        # sources that look older: the sources under test are compiled afresh.
        for folder in FOLDERS:
            for path in (self.src / folder).rglob("*"):
                os.utime(path)
        if not (self.build / "CMakeCache.txt").exists():
            subprocess.run(["cmake", "-S", str(self.src), "-B", str(self.build), "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                            "-DCAVINDEL_BUILD_TESTS=ON"], check=True, env=self.env, stdout=subprocess.DEVNULL)

    def compile(self):
        result = subprocess.run(["cmake", "--build", str(self.build), "-j", str(self.args.jobs), "--target", *TARGETS],
                                env=self.env, capture_output=True, text=True)
        return result.returncode == 0, result.stdout[-3000:] + result.stderr[-3000:]

    def run_tests(self):
        """Returns (passed, names of failed tests or a reason)."""
        programs = [self.build / "tests" / target for target in TARGETS]
        shards = self.args.shards
        # Each program writes into a file of its own rather than a pipe: a failing test that
        # prints more than a pipe holds would otherwise wait for a reader until the timeout.
        with tempfile.TemporaryDirectory(prefix="test-output-", dir=self.build) as folder:
            runs = []
            for program in programs:
                for shard in range(shards):
                    env = dict(self.env, GTEST_TOTAL_SHARDS=str(shards), GTEST_SHARD_INDEX=str(shard))
                    command = [str(program), "--gtest_brief=1", "--gtest_fail_fast"]
                    if self.args.skip_tests:
                        command.append("--gtest_filter=-" + self.args.skip_tests)
                    output = Path(folder) / f"{program.name}-{shard}.log"
                    with open(output, "wb") as sink:
                        process = subprocess.Popen(command, env=env, stdout=sink, stderr=subprocess.STDOUT,
                                                   start_new_session=True)
                    runs.append((process, output))
            return self.wait_for_tests(runs)

    def wait_for_tests(self, runs):
        def failures_in(output):
            text = output.read_text(errors="replace")
            return re.findall(r"^\[  FAILED  \] ([A-Za-z_][^\s,]*)", text, re.M)

        failed = []
        deadline = time.monotonic() + self.timeout
        pending = list(runs)
        while pending:
            for run in list(pending):
                process, output = run
                if process.poll() is not None:
                    pending.remove(run)
                    if process.returncode != 0:
                        failed.extend(failures_in(output) or [f"exit code {process.returncode}"])
            if failed or time.monotonic() > deadline:
                for process, output in pending:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
                    # A test that failed before the program hung is named all the same.
                    failed.extend(failures_in(output))
                if not failed:
                    failed.append(f"timeout after {self.timeout} s")
                break
            time.sleep(0.05)
        return not failed, sorted(set(failed))

    def try_mutant(self, mutant):
        file = self.src / mutant.path
        original = file.read_text()
        try:
            file.write_text(apply(mutant, original))
            built, log = self.compile()
            if not built:
                return "not built", [log.strip().splitlines()[-1] if log.strip() else ""]
            passed, failed = self.run_tests()
            return ("survived", []) if passed else ("caught", failed)
        finally:
            file.write_text(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--files", help="regular expression on the path (e.g. 'SyncDivision|Cavindel.cpp')")
    parser.add_argument("--match", help="regular expression on the change as listed ('path:line: old -> new')")
    parser.add_argument("--limit", type=int, help="make at most this many changes")
    parser.add_argument("--start", type=int, default=0, help="skip the first N changes of the list")
    parser.add_argument("--list", action="store_true", help="only list the changes")
    parser.add_argument("--scratch", type=Path, default=REPO / "build" / "mutation", help="scratch folder")
    parser.add_argument("--workers", type=int, default=1, help="scratch copies working at once")
    parser.add_argument("--jobs", type=int, default=2, help="compiler jobs per worker")
    parser.add_argument("--shards", type=int, default=2, help="processes per test program")
    parser.add_argument("--skip-tests", help="gtest pattern of tests not to run (e.g. '*ReferenceOutput*'), to see "
                        "whether a change is caught by anything else")
    parser.add_argument("--test-timeout", type=int, default=600, help="seconds before a test run counts as hung")
    args = parser.parse_args()

    mutants = find_mutants(args.files)
    if args.match:
        mutants = [mutant for mutant in mutants if re.search(args.match, mutant.describe())]
    mutants = mutants[args.start:]
    if args.limit is not None:
        mutants = mutants[:args.limit]
    if args.list:
        for index, mutant in enumerate(mutants, start=args.start):
            print(f"{index:4d} {mutant.describe()}")
        print(f"{len(mutants)} changes")
        return 0

    args.scratch = args.scratch.resolve()
    args.scratch.mkdir(parents=True, exist_ok=True)
    workers = [Worker(args.scratch, index, args) for index in range(args.workers)]
    for worker in workers:
        worker.prepare()
        built, log = worker.compile()
        if not built:
            print(log)
            print("the unchanged copy does not build")
            return 2
        started = time.monotonic()
        passed, failed = worker.run_tests()
        if not passed:
            print("the unchanged copy fails:", ", ".join(failed))
            return 2
        worker.timeout = min(args.test_timeout, max(60, int(5 * (time.monotonic() - started))))
    print(f"{len(mutants)} changes; baseline builds and passes", flush=True)

    results_file = args.scratch / "results.tsv"
    lock = threading.Lock()
    free = list(workers)
    counts = {"caught": 0, "survived": 0, "not built": 0}
    survivors = []

    def run(item):
        index, mutant = item
        with lock:
            worker = free.pop()
        try:
            started = time.monotonic()
            verdict, detail = worker.try_mutant(mutant)
            seconds = time.monotonic() - started
        finally:
            with lock:
                free.append(worker)
        with lock:
            counts[verdict] += 1
            if verdict == "survived":
                survivors.append(mutant)
            shown = ", ".join(detail[:3]) + (f" (+{len(detail) - 3})" if len(detail) > 3 else "")
            print(f"{index:4d} {verdict.upper():9s} {mutant.describe()}  {shown}  [{seconds:.0f} s]", flush=True)
            with results_file.open("a") as out:
                out.write(f"{mutant.path}\t{mutant.line}\t{mutant.old}\t{mutant.new}\t{verdict}\t{shown}\n")

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(workers)) as pool:
        list(pool.map(run, enumerate(mutants, start=args.start)))

    made = counts["caught"] + counts["survived"]
    print(f"\n{made} changes built and tested: {counts['caught']} caught, {counts['survived']} survived; "
          f"{counts['not built']} did not build")
    for mutant in survivors:
        print("  survived:", mutant.describe())
    return 0


if __name__ == "__main__":
    sys.exit(main())
