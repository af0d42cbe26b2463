"""The program in Wayland sessions, with weston's headless compositor. Wayland alone: it runs
natively and says what a compositor needs, read from the client's side of the protocol
(WAYLAND_DEBUG=client): app id "orvel-test", the caption, a fixed size; and it prints nothing
else; the same where DISPLAY names an X display that is not there. A Wayland session with an
X display as well (Xwayland, as GNOME and Plasma sessions have): it uses the X display and
never connects to the compositor.

usage: wayland_session.py PROGRAM"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

import x_session
from x_session import Failure

TIMEOUT = 60
SOCKET = "wayland-orvel"
DEBUG_LINE = re.compile(r"^\[\s*\d+\.\d+\]")
# An object in the log: interface@id, or interface#id from libwayland 1.22 on.
WANTED_REQUESTS = {
    "app id": re.compile(r'xdg_toplevel[@#]\d+\.set_app_id\("orvel-test"\)'),
    "caption": re.compile(r'xdg_toplevel[@#]\d+\.set_title\("ORVEL TEST"\)'),
    "minimum size": re.compile(r"xdg_toplevel[@#]\d+\.set_min_size\(861, 508\)"),
    "maximum size": re.compile(r"xdg_toplevel[@#]\d+\.set_max_size\(861, 508\)"),
}
# The window's first picture handed to the compositor.
DRAWN = re.compile(r"-> wl_surface[@#]\d+\.attach\(wl_buffer[@#]\d+")


class Weston:
    """weston's headless compositor with its socket in a private runtime folder."""

    def __init__(self, root):
        self.runtime = os.path.join(root, "weston-runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.socket = os.path.join(self.runtime, SOCKET)
        self.log = open(os.path.join(root, "weston.log"), "wb")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": root,
               "XDG_RUNTIME_DIR": self.runtime}
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={SOCKET}",
             "--width=1280", "--height=1024", "--idle-time=0"],
            env=env, stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise Failure("weston did not start its compositor")
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def wayland_alone(program, root, dead_x=False):
    """With dead_x, DISPLAY names an X display that is not there: Wayland is used instead."""
    label = "Wayland beside a dead X display" if dead_x else "Wayland alone"
    weston = Weston(root)
    env = x_session.private_environment(root, display=0)
    env.pop("DISPLAY")
    if dead_x:
        env["DISPLAY"] = "nowhere"  # does not parse as a display: no server is asked
    env.update(WAYLAND_DISPLAY=weston.socket, WAYLAND_DEBUG="client")
    output_path = os.path.join(root, "wayland-alone.txt")
    try:
        with open(output_path, "wb") as output:
            process = subprocess.Popen([program], env=env, cwd=root, stdin=subprocess.DEVNULL,
                                       stdout=output, stderr=output)
        try:
            deadline = time.monotonic() + TIMEOUT
            text = ""
            while not DRAWN.search(text):
                if process.poll() is not None:
                    raise Failure(f"ended with status {process.returncode} before its window "
                                  f"was drawn")
                if time.monotonic() > deadline:
                    raise Failure(f"its window was not drawn within {TIMEOUT} s")
                time.sleep(0.1)
                with open(output_path, errors="replace") as log:
                    text = log.read()
        finally:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
            process.wait(timeout=TIMEOUT)
    finally:
        weston.stop()
    with open(output_path, errors="replace") as log:
        lines = log.read().splitlines()
    said = [line for line in lines if line.strip() and not DEBUG_LINE.match(line)]
    sent = "\n".join(lines)
    missing = [name for name, request in WANTED_REQUESTS.items() if not request.search(sent)]
    asked = [line.split("-> ", 1)[-1] for line in lines
             if re.search(r"xdg_toplevel[@#]", line) and "-> " in line]
    print(f"{label}: asked of the compositor: {asked}")
    problems = []
    if missing:
        problems.append(f"not asked for: {', '.join(missing)}")
    if said:
        problems.append(f"printed {said}")
    if problems:
        raise Failure(f"{label}: " + "; ".join(problems))


def wayland_with_x(program, root):
    weston = Weston(root)
    server, display = x_session.start_xvfb()
    # Such a session has a session bus too; without one, Qt 6.8's theme for it says so.
    address = f"unix:path={root}/bus"
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nosyslog",
                            f"--address={address}", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    bus.stdout.readline()  # listening once it says where
    screen = process = None
    try:
        env = x_session.private_environment(root, display)
        env.update(WAYLAND_DISPLAY=weston.socket, WAYLAND_DEBUG="client",
                   XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME",
                   DBUS_SESSION_BUS_ADDRESS=address)
        process = subprocess.Popen([program], env=env, cwd=root, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        screen = x_session.Screen(display)
        start = screen.wait_for_window(x_session.CAPTION, TIMEOUT)
        print(f"Wayland and X: start screen on the X display, window {start.id:#x}")
        screen.send_delete_window(start)
        try:
            output, _ = process.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"Wayland and X: the program did not end within {TIMEOUT} s")
    finally:
        if screen:
            screen.close()
        if process and process.poll() is None:
            process.kill()
            process.wait()
        server.terminate()
        server.wait(timeout=TIMEOUT)
        bus.terminate()
        bus.wait(timeout=TIMEOUT)
        weston.stop()
    if process.returncode != 0 or output:
        raise Failure(f"Wayland and X: status {process.returncode}, said {output!r} (a line "
                      f"of WAYLAND_DEBUG would mean it spoke to the compositor)")
    print("Wayland and X: ended with status 0, said nothing: never spoke Wayland")


def main():
    x_session.skip_unless_available("weston", "dbus-daemon")
    program = sys.argv[1]
    x_session.become_subreaper()
    with tempfile.TemporaryDirectory(prefix="orvel-wayland-") as root:
        runs = {"alone": wayland_alone, "dead-x": lambda p, r: wayland_alone(p, r, dead_x=True),
                "with-x": wayland_with_x}
        for name, run in runs.items():
            folder = os.path.join(root, name)
            os.mkdir(folder)
            run(program, folder)
    print("PASS")


if __name__ == "__main__":
    x_session.run_test(main)
