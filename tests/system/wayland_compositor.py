"""weston's headless compositor, and the program on it alone, its side of the protocol logged
(WAYLAND_DEBUG=client). Shared by the Wayland tests."""

import os
import re
import subprocess
import time

import x_session
from x_session import Failure

TIMEOUT = 60
SOCKET = "wayland-orvel"
# A line of the protocol log; anything else the program said itself.
DEBUG_LINE = re.compile(r"^\[\s*\d+\.\d+\]")
# The window's first picture handed to the compositor (an object is interface@id, or
# interface#id from libwayland 1.22 on).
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
        x_session.end_process(self.process, TIMEOUT)
        self.log.close()


def drawn_on_wayland(program, weston, root, changes=None):
    """The program on weston, in a private environment without an X display (changes go over
    it), once it has handed the compositor its window's first picture."""
    env = x_session.private_environment(root, changes={
        "WAYLAND_DISPLAY": weston.socket, "WAYLAND_DEBUG": "client", **(changes or {})})
    started = x_session.Program([program], env, root)
    if not started.says(DRAWN.search, TIMEOUT):
        status = started.poll()
        started.stop()
        if status is not None:
            raise Failure(f"ended with status {status} before its window was drawn")
        raise Failure(f"its window was not drawn within {TIMEOUT} s")
    return started
