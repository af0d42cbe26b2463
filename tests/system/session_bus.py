"""A session bus that exists is still used, so that screen readers reach the program: named by
DBUS_SESSION_BUS_ADDRESS, or at the per-user socket $XDG_RUNTIME_DIR/bus, the program is
connected to it while its start screen is shown. (That no bus is started where there is none
is the I/O audit's business.)

usage: session_bus.py PROGRAM"""

import os
import re
import subprocess
import sys
import tempfile

import x_session

# name, where the bus listens (in the private folder), whether its address is given
CASES = (
    ("address given", "elsewhere", True),
    ("per-user socket", None, False),
)


def bus_peers(address):
    """The process ids of the bus's connections."""
    def call(*arguments):
        return subprocess.run(["dbus-send", f"--bus={address}", "--print-reply",
                               "--dest=org.freedesktop.DBus", "/", *arguments],
                              capture_output=True, text=True, timeout=30).stdout

    names = re.findall(r'string "(:[0-9.]+)"', call("org.freedesktop.DBus.ListNames"))
    pids = []
    for name in names:
        found = re.search(r"uint32 (\d+)",
                          call("org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}"))
        if found:
            pids.append(int(found.group(1)))
    return pids


def connects(program, name, socket_name, address_given):
    with tempfile.TemporaryDirectory(prefix="orvel-bus-") as root:
        runtime = os.path.join(root, "runtime")
        os.mkdir(runtime, 0o700)
        socket = os.path.join(root, socket_name) if socket_name else os.path.join(runtime, "bus")
        address = f"unix:path={socket}"
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nosyslog",
                                f"--address={address}", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            bus.stdout.readline()  # listening once it says where
            extra = {"XDG_RUNTIME_DIR": runtime,
                     "DBUS_SESSION_BUS_ADDRESS": address if address_given else None}
            with x_session.started_program([program], extra) as (screen, window, _, process):
                peers = bus_peers(address)
                screen.send_delete_window(window)
                process.wait(timeout=30)
                # Ours, not the program's: gone before the check for processes left behind.
                bus.terminate()
                bus.wait(timeout=30)
        finally:
            if bus.poll() is None:
                bus.kill()
                bus.wait()
    connected = process.pid in peers
    print(f"{name}: program {process.pid}, bus connections from {peers}: "
          f"{'connected' if connected else 'not connected'}")
    return connected


def main():
    x_session.skip_unless_available("dbus-daemon", "dbus-send")
    program = sys.argv[1]
    missing = [name for name, *case in CASES if not connects(program, name, *case)]
    if missing:
        raise x_session.Failure(f"not connected to the session bus: {', '.join(missing)}")


if __name__ == "__main__":
    x_session.run_test(main)
