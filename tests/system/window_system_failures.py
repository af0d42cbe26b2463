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
import time

import wayland_session
import x_session
from x_session import Failure

TIMEOUT = 60


def check_line(label, status, output, wanted):
    lines = output.decode(errors="replace").splitlines()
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
    done = subprocess.run(argv, env=env, cwd=root, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TIMEOUT)
    return done.returncode, done.stdout


def refused(program, root):
    cookies = os.path.join(root, "server-cookies")
    subprocess.run(["xauth", "-q", "-f", cookies, "add", ":0", ".", os.urandom(16).hex()],
                   check=True, timeout=TIMEOUT, stderr=subprocess.DEVNULL)
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-auth", cookies, "-screen",
                               "0", "1280x1024x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as ready:
        number = ready.readline().strip()
    try:
        env = x_session.private_environment(root, number)
        env["XAUTHORITY"] = os.path.join(root, "no-cookies")
        status, output = run([program], env, root)
    finally:
        server.terminate()
        server.wait(timeout=TIMEOUT)
    return check_line("X connection refused", status, output,
                      ("не вдається відкрити вікно", "відмовив", f'display ":{number}" refused'))


def lost(program, root):
    server, number = x_session.start_xvfb()
    screen = None
    try:
        env = x_session.private_environment(root, number)
        process = subprocess.Popen([program], env=env, cwd=root, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        screen = x_session.Screen(number)
        screen.wait_for_window(x_session.CAPTION, TIMEOUT)
        screen.close()
        screen = None
        server.kill()
        server.wait(timeout=TIMEOUT)
        try:
            output, _ = process.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise Failure(f"still running {TIMEOUT} s after its X server went away")
    finally:
        if screen:
            screen.close()
        if server.poll() is None:
            server.kill()
            server.wait()
    return check_line("X server gone mid-test", process.returncode, output,
                      ("втрачено", f'the connection to display ":{number}" was lost'))


def no_wayland_plugin(program, root):
    """Returns None where no mount namespace can be made here."""
    plugins = os.environ.get("ORVEL_QT_PLUGINS", "")
    platforms = os.path.join(plugins, "platforms")
    unshare = shutil.which("unshare")
    if not os.path.isdir(platforms) or not unshare:
        return None
    empty = os.path.join(root, "no-platforms")
    os.mkdir(empty)
    env = x_session.private_environment(root, 0)
    env.pop("DISPLAY")
    env["WAYLAND_DISPLAY"] = "wayland-0"
    hidden = f'mount --bind "$0" "$1" && exec "$2"'
    for flags in (["-m"], ["-r", "-m"]):
        probe = subprocess.run([unshare, *flags, "true"], capture_output=True, timeout=TIMEOUT)
        if probe.returncode == 0:
            status, output = run([unshare, *flags, "sh", "-c", hidden, empty, platforms, program],
                                 env, root)
            return check_line("Wayland alone, no Qt Wayland plugin", status, output,
                              ("не вдається відкрити вікно", "qt6-wayland"))
    return None


def wayland_unreachable(program, root):
    env = x_session.private_environment(root, 0)
    env.pop("DISPLAY")
    env["WAYLAND_DISPLAY"] = os.path.join(root, "no-compositor-here")
    status, output = run([program], env, root)
    return check_line("Wayland display not reached", status, output,
                      ("не вдається відкрити вікно", "недоступний", "cannot be reached"))


def compositor_lost(program, root):
    """Returns None where weston is not installed."""
    if not shutil.which("weston"):
        return None
    weston = wayland_session.Weston(root)
    env = x_session.private_environment(root, 0)
    env.pop("DISPLAY")
    env.update(WAYLAND_DISPLAY=weston.socket, WAYLAND_DEBUG="client")
    output_path = os.path.join(root, "output.txt")
    try:
        with open(output_path, "wb") as output:
            process = subprocess.Popen([program], env=env, cwd=root, stdin=subprocess.DEVNULL,
                                       stdout=output, stderr=output)
        try:
            deadline = time.monotonic() + TIMEOUT
            while True:
                with open(output_path, errors="replace") as log:
                    if wayland_session.DRAWN.search(log.read()):
                        break
                if process.poll() is not None or time.monotonic() > deadline:
                    raise Failure("the window on Wayland was not drawn")
                time.sleep(0.1)
            weston.process.kill()
            process.wait(timeout=TIMEOUT)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    finally:
        weston.stop()
    with open(output_path, "rb") as log:
        said = b"\n".join(line for line in log.read().splitlines()
                          if not wayland_session.DEBUG_LINE.match(line.decode(errors="replace")))
    return check_line("Wayland compositor gone mid-test", process.returncode, said,
                      ("втрачено", "was lost"))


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
        print(f"SKIP: no mount namespace or no weston here for {', '.join(unavailable)}")
        sys.exit(x_session.SKIP)
    print("PASS")


if __name__ == "__main__":
    x_session.run_test(main)
