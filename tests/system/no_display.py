"""Without a display the program says so in one plain line on standard error, in Ukrainian and in
English (it cannot open a window, and why), and ends with status 1: no abort, no core dump. A
platform chosen through the toolkit's own variable still works: offscreen, it starts.

usage: no_display.py PROGRAM"""

import os
import resource
import subprocess
import sys
import tempfile

import x_session

UKRAINIAN = "не вдається відкрити вікно"
ENGLISH = "cannot open a window"

# name, variables over the private environment, what the line must name, and whether the
# toolkit may speak first (a platform asked for by name that it cannot load)
NO_WINDOW = (
    ("no display named", {}, "DISPLAY", False),
    ("no display named, X11 asked for", {"QT_QPA_PLATFORM": "xcb"}, "DISPLAY", False),
    # Does not parse as a display, so no server anywhere is asked.
    ("a display that cannot be reached", {"DISPLAY": "nowhere"}, "«nowhere»", False),
    ("a platform that does not start", {"QT_QPA_PLATFORM": "nosuchplatform"},
     "the windowing system did not start", True),
)


def allow_cores():
    """A core dump, were there one, lands in the working folder."""
    soft, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


def check_no_window(program, name, changes, named, toolkit_first):
    with tempfile.TemporaryDirectory(prefix="orvel-nodisplay-") as root:
        env = x_session.private_environment(root, changes=changes)
        run = subprocess.run([program], env=env, cwd=root, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=60, preexec_fn=allow_cores)
        cores = [f for f in os.listdir(root) if f.startswith("core")]
    errors = run.stderr.decode(errors="replace")
    lines = errors.splitlines()
    print(f"{name}: status {run.returncode}, standard error: {errors!r}")
    problems = []
    if run.returncode < 0:
        problems.append(f"ended by signal {-run.returncode}")
    elif run.returncode != 1:
        problems.append(f"status {run.returncode}, want 1")
    if not lines or (len(lines) != 1 and not toolkit_first):
        problems.append(f"{len(lines)} lines on standard error, want 1")
    elif not all(part in lines[-1] for part in (UKRAINIAN, ENGLISH, named)):
        problems.append(f"the line does not say, in both languages, that no window opens "
                        f"and why ({named})")
    if run.stdout:
        problems.append(f"says something on standard output: {run.stdout!r}")
    if cores:
        problems.append(f"left a core dump: {cores}")
    return [f"{name}: {problem}" for problem in problems]


def check_offscreen_starts(program):
    """Offscreen, the start screen is shown; the offscreen platform says so when the screen
    is raised, which is all that can be seen of it from outside."""
    with tempfile.TemporaryDirectory(prefix="orvel-offscreen-") as root:
        env = x_session.private_environment(root, changes={"QT_QPA_PLATFORM": "offscreen"})
        process = x_session.Program([program], env, root)
        try:
            shown = process.says(lambda said: "does not support raise()" in said, 60)
            status = process.poll()
        finally:
            if process.poll() is None:
                process.terminate()
            process.wait(timeout=30)
            output = process.output()
    print(f"offscreen: {'shown, still running' if shown and status is None else 'not shown'}; "
          f"output: {output!r}")
    if status is not None:
        return [f"offscreen: ended with status {status} instead of running"]
    if not shown:
        return ["offscreen: the start screen was not shown within 60 s"]
    return []


def main():
    program = sys.argv[1]
    problems = []
    for case in NO_WINDOW:
        problems += check_no_window(program, *case)
    problems += check_offscreen_starts(program)
    if problems:
        raise x_session.Failure("; ".join(problems))


if __name__ == "__main__":
    x_session.run_test(main)
