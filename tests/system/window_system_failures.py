"""Every way the windowing system fails ends the program with status 1 and one plain line, in
Ukrainian and in English, that says what went wrong; the toolkit's own words are not shown.
An X server that refuses the connection (no cookie for it), an X server that goes away while
a screen is up, Wayland alone without Qt's Wayland plugin (hidden in a mount namespace), a
Wayland display that cannot be reached and a Wayland compositor (weston) that goes away while
the screen is up.

usage: window_system_failures.py PROGRAM
ORVEL_QT_PLUGINS names Qt's plugin folder."""

import os
import shutil
import subprocess
import sys
import tempfile

import x_session
from wayland_compositor import DEBUG_LINE, Weston, drawn_on_wayland
from x_session import Failure

TIMEOUT = 60


def check_line(label, status, output, wanted):
    lines = output.splitlines()
    print(f"{label}: status {status}, said {lines}")
    problems = []
    if status != 1:
        problems.append(f"status {status}, want 1")
    if len(lines) != 1:
        problems.append(f"{len(lines)} lines, want 1")
    elif not all(part in lines[0] for part in wanted):
        problems.append(f"the line does not say {wanted}")
    return [f"{label}: {problem}" for problem in problems]


def run(argv, env, root):
    program = x_session.Program(argv, env, root)
    try:
        return program.ended(TIMEOUT, "its start"), program.output()
    finally:
        program.stop()


def refused(program, root):
    cookies = os.path.join(root, "server-cookies")
    subprocess.run(["xauth", "-q", "-f", cookies, "add", ":0", ".", os.urandom(16).hex()],
                   check=True, timeout=TIMEOUT, stderr=subprocess.DEVNULL)
    server, number = x_session.start_xvfb(arguments=("-auth", cookies))
    try:
        env = x_session.private_environment(root, number,
                                            {"XAUTHORITY": os.path.join(root, "no-cookies")})
        status, output = run([program], env, root)
    finally:
        x_session.end_process(server, TIMEOUT)
    return check_line("X connection refused", status, output,
                      ("не вдається відкрити вікно", "відмовив", f'display ":{number}" refused'))


def lost(program, root):
    with x_session.program_on_x([program], timeout=TIMEOUT, root=root) as (screen, process, env,
                                                                            server):
        screen.wait_for_window(x_session.CAPTION, TIMEOUT)
        screen.close()
        server.kill()
        server.wait(timeout=TIMEOUT)
        try:
            status = process.ended(TIMEOUT, "its X server going away")
        except Failure:
            raise Failure(f"still running {TIMEOUT} s after its X server went away")
        output = process.output()
    return check_line("X server gone mid-test", status, output,
                      ("втрачено", f'the connection to display "{env["DISPLAY"]}" was lost'))


def no_wayland_plugin(program, root):
    """Returns None where no mount namespace can be made here."""
    plugins = os.environ.get("ORVEL_QT_PLUGINS", "")
    platforms = os.path.join(plugins, "platforms")
    unshare = shutil.which("unshare")
    if not os.path.isdir(platforms) or not unshare:
        return None
    empty = os.path.join(root, "no-platforms")
    os.mkdir(empty)
    env = x_session.private_environment(root, changes={"WAYLAND_DISPLAY": "wayland-0"})
    hidden = 'mount --bind "$0" "$1" && exec "$2"'
    for flags in (["-m"], ["-r", "-m"]):
        probe = subprocess.run([unshare, *flags, "true"], capture_output=True, timeout=TIMEOUT)
        if probe.returncode == 0:
            status, output = run([unshare, *flags, "sh", "-c", hidden, empty, platforms, program],
                                 env, root)
            return check_line("Wayland alone, no Qt Wayland plugin", status, output,
                              ("не вдається відкрити вікно", "qt6-wayland"))
    return None


def wayland_unreachable(program, root):
    env = x_session.private_environment(
        root, changes={"WAYLAND_DISPLAY": os.path.join(root, "no-compositor-here")})
    status, output = run([program], env, root)
    return check_line("Wayland display not reached", status, output,
                      ("не вдається відкрити вікно", "недоступний", "cannot be reached"))


def compositor_lost(program, root):
    """Returns None where weston is not installed."""
    if not shutil.which("weston"):
        return None
    weston = Weston(root)
    try:
        drawn = drawn_on_wayland(program, weston, root)
        weston.process.kill()
        try:
            status = drawn.ended(TIMEOUT, "its compositor going away")
        finally:
            drawn.stop()
    finally:
        weston.stop()
    said = "\n".join(line for line in drawn.output().splitlines() if not DEBUG_LINE.match(line))
    return check_line("Wayland compositor gone mid-test", status, said, ("втрачено", "was lost"))


def main():
    x_session.skip_unless_available("xauth")
    program = sys.argv[1]
    problems = []
    unavailable = []
    with tempfile.TemporaryDirectory(prefix="orvel-failures-") as root:
        for case in (refused, lost, no_wayland_plugin, wayland_unreachable, compositor_lost):
            folder = os.path.join(root, case.__name__)
            os.mkdir(folder)
            found = case(program, folder)
            if found is None:
                unavailable.append(case.__name__)
            else:
                problems += found
    if problems:
        raise Failure("; ".join(problems))
    if unavailable:
        return f"no mount namespace or no weston here for {', '.join(unavailable)}"


if __name__ == "__main__":
    x_session.run_test(main)
