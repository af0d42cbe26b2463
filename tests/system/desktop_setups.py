"""The program on an X server set up first as a school's computer may be: monitors, modes,
resources given before the window manager and the program start. Shared by the tests of
monitors, focus and scale; a desktop here is the window manager test's, with the same waits."""

import os
import shutil
import subprocess
import tempfile
import time

import window_managers
import x_session
from x_session import Failure

# Generous for a loaded two-core machine.
TIMEOUT = 30
window_managers.TIMEOUT = TIMEOUT


def start_xvfb(size):
    """Xvfb on a free display, kept as it is set up when its last client leaves (without
    -noreset it drops the monitors that xrandr defined)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0",
                               size, "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as ready:
        number = ready.readline().strip()
    if not number:
        server.wait()
        raise Failure("Xvfb did not start")
    return server, int(number)


class SetUpDesktop(window_managers.Desktop):
    """Xvfb, the commands of setup run on it, a window manager (or none), then the program."""

    def __init__(self, program, manager=None, size="1280x1024x24", setup=()):
        self.root_dir = tempfile.mkdtemp(prefix="orvel-desktop-")
        self.manager = self.program = None
        self.output_path = os.path.join(self.root_dir, "output.txt")
        self.server, number = start_xvfb(size)
        try:
            self.env = x_session.private_environment(self.root_dir, number)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.root_dir}/no-bus"
            self.x = x_session.Screen(number)
            self.display = self.x.display
            self.root = self.x.root
            for command in setup:
                self.run(*command)
            if manager:
                self.manager = subprocess.Popen(window_managers.WINDOW_MANAGERS[manager],
                                                env=self.env, stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL)
                self.x.wait_for_window_manager(self.manager, TIMEOUT)
                self.wait_until_frames_answered()
            program_env = dict(self.env, ORVEL_WM_TEST_RUN=self.root_dir)
            with open(self.output_path, "wb") as output:
                self.program = subprocess.Popen([program], env=program_env,
                                                cwd=self.root_dir, stdin=subprocess.DEVNULL,
                                                stdout=output, stderr=output)
        except BaseException:
            self.abandon()
            raise

    def abandon(self):
        """Ends what a set-up that failed half way had started."""
        for process in (self.program, self.manager, self.server):
            if process and process.poll() is None:
                process.kill()
                process.wait()
        x_session._reap_leftovers()
        shutil.rmtree(self.root_dir, ignore_errors=True)

    def wait_until_frames_answered(self):
        """Returns once the window manager answers a request for a frame's size, as the
        program asks before it chooses its scale and place: a busy machine may take a while
        from the window manager's start until it does."""
        from Xlib import X, Xatom
        from Xlib.protocol import event

        request = self.atom("_NET_REQUEST_FRAME_EXTENTS")
        supported = self.root.get_full_property(self.atom("_NET_SUPPORTED"), Xatom.ATOM)
        if not supported or request not in supported.value:
            return
        probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        message = event.ClientMessage(window=probe, client_type=request, data=(32, [0] * 5))
        deadline = time.monotonic() + TIMEOUT
        # Asked again now and then: one that comes while it still starts may go unanswered.
        while True:
            self.root.send_event(message, event_mask=X.SubstructureRedirectMask
                                 | X.SubstructureNotifyMask)
            self.display.sync()
            asked = time.monotonic()
            while time.monotonic() < asked + 0.5:
                if self.cardinals(probe, "_NET_FRAME_EXTENTS") is not None:
                    probe.destroy()
                    self.display.sync()
                    return
                time.sleep(0.05)
            if time.monotonic() > deadline:
                raise Failure("the window manager did not answer a frame request")

    def wait(self, what, condition, timeout=TIMEOUT):
        return super().wait(what, condition, timeout)

    def run(self, *argv):
        done = subprocess.run(argv, env=self.env, capture_output=True, timeout=TIMEOUT)
        if done.returncode != 0:
            raise Failure(f"{' '.join(argv)}: status {done.returncode}, "
                          f"{done.stderr.decode(errors='replace').strip()}")

    def frame(self, window):
        """The frame's left, top, width and height, whatever the client's size."""
        left, right, top, bottom = self.cardinals(window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
        origin = window.translate_coords(self.root, 0, 0)
        width, height = self.x.client_size(window)
        return (-origin.x - left, -origin.y - top, width + left + right, height + top + bottom)

    def work_area(self, monitor):
        """The monitor less the window manager's panels: the one work area it gives for the
        whole display, laid over the monitor."""
        area = self.cardinals(self.root, "_NET_WORKAREA")
        if not area:
            return monitor
        return intersection(monitor, tuple(area[:4]))

    def wait_for_frame(self, window, what, condition):
        """The frame once condition(frame) holds; what was last seen when it does not."""
        seen = []

        def holds():
            seen[:] = [self.frame(window)]
            return condition(seen[0])
        try:
            self.wait(what, holds)
        except Failure as failure:
            raise Failure(f"{failure}; the frame was at {seen}")
        return seen[0]

    def close_by_close_box(self, window):
        """What the close box sends: the program must end, as every screen's close does."""
        self.x.send_delete_window(window)
        self.wait_for_exit("WM_DELETE_WINDOW")

    def focus_name(self):
        """What has the keyboard focus, as a caption or the root."""
        focus = self.display.get_input_focus().focus
        if isinstance(focus, int):
            return {0: "none", 1: "pointer root"}.get(focus, str(focus))
        if focus.id == self.root.id:
            return "the root window"
        try:
            name = self.x.caption(focus) or f"window {focus.id:#x}"
        except Exception:
            name = f"window {focus.id:#x}"
        return name


def intersection(a, b):
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (left, top, max(0, right - left), max(0, bottom - top))


def within(frame, area):
    return (frame[0] >= area[0] and frame[1] >= area[1]
            and frame[0] + frame[2] <= area[0] + area[2]
            and frame[1] + frame[3] <= area[1] + area[3])


def centred_on(frame, area):
    return (abs(2 * (frame[0] - area[0]) + frame[2] - area[2]) <= 2
            and abs(2 * (frame[1] - area[1]) + frame[3] - area[3]) <= 2)


def available_managers():
    """The window managers installed, and the names of those missing."""
    present, missing = [], []
    for name, argv in window_managers.WINDOW_MANAGERS.items():
        if shutil.which(argv[0]) and shutil.which(argv[-1]):
            present.append(name)
        else:
            missing.append(name)
    return present, missing


def pause_as_pupil():
    time.sleep(window_managers.PUPIL_PAUSE)
