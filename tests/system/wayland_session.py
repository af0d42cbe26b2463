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

import x_session
from wayland_compositor import DEBUG_LINE, TIMEOUT, Weston, drawn_on_wayland
from x_session import Failure

# An object in the log: interface@id, or interface#id from libwayland 1.22 on.
WANTED_REQUESTS = {
    "app id": re.compile(r'xdg_toplevel[@#]\d+\.set_app_id\("orvel-test"\)'),
    "caption": re.compile(r'xdg_toplevel[@#]\d+\.set_title\("ORVEL TEST"\)'),
    "minimum size": re.compile(r"xdg_toplevel[@#]\d+\.set_min_size\(861, 508\)"),
    "maximum size": re.compile(r"xdg_toplevel[@#]\d+\.set_max_size\(861, 508\)"),
}


def wayland_alone(program, root, dead_x=False):
    """With dead_x, DISPLAY names an X display that is not there: Wayland is used instead."""
    label = "Wayland beside a dead X display" if dead_x else "Wayland alone"
    weston = Weston(root)
    try:
        # "nowhere" does not parse as a display: no server is asked.
        drawn = drawn_on_wayland(program, weston, root, {"DISPLAY": "nowhere"} if dead_x else {})
        drawn.send_signal(signal.SIGTERM)
        drawn.wait(timeout=TIMEOUT)
    finally:
        weston.stop()
    lines = drawn.output().splitlines()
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
    # Such a session has a session bus too; without one, Qt 6.8's theme for it says so.
    address = f"unix:path={root}/bus"
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nosyslog",
                            f"--address={address}", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    bus.stdout.readline()  # listening once it says where
    try:
        changes = {"WAYLAND_DISPLAY": weston.socket, "WAYLAND_DEBUG": "client",
                   "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME",
                   "DBUS_SESSION_BUS_ADDRESS": address}
        with x_session.program_on_x([program], changes, TIMEOUT, root) as (screen, process,
                                                                           _, _):
            start = screen.wait_for_window(x_session.CAPTION, TIMEOUT)
            print(f"Wayland and X: start screen on the X display, window {start.id:#x}")
            screen.send_delete_window(start)
            process.ended(TIMEOUT, "WM_DELETE_WINDOW")
            # Ours, not the program's: gone before the check for processes left behind.
            weston.stop()
            x_session.end_process(bus)
            output = process.output()
    finally:
        weston.stop()
        x_session.end_process(bus)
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


if __name__ == "__main__":
    x_session.run_test(main)
