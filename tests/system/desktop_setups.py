"""The program on a desktop as a school's computer may have it: an X server set up first
(monitors, modes, resources), a window manager (or none), then the program, checked from
outside over X. Shared by the tests of window managers, monitors, focus, scale and presses."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import x_session
from x_session import Failure

# xfwm4 and metacity want a session bus; each gets a private one.
WINDOW_MANAGERS = {
    "openbox": ["openbox"],
    "xfwm4": ["dbus-run-session", "--", "xfwm4"],
    "icewm": ["icewm"],
    "metacity": ["dbus-run-session", "--", "metacity"],
}

# How long a window, a state or a focus may take to come on a loaded two-core machine; a wait
# ends as soon as it does.
TIMEOUT = 30
# What a pupil waits at least before pressing on a screen that has just appeared.
PUPIL_PAUSE = 0.6
WM_STATE_NORMAL = 1

# Two monitors side by side, the primary one on the right with the pointer on it.
TWO_MONITORS = (
    ("xrandr", "--setmonitor", "left", "1280/340x1024/270+0+0", "none"),
    # "*": the primary monitor; it takes the one output, whose own monitor goes.
    ("xrandr", "--setmonitor", "*right", "1920/510x1080/290+1280+0", "screen"),
    ("xdotool", "mousemove", "2240", "540"),
)


def available_managers():
    """The window managers installed, and the names of those missing."""
    present, missing = [], []
    for name, argv in WINDOW_MANAGERS.items():
        if shutil.which(argv[0]) and shutil.which(argv[-1]):
            present.append(name)
        else:
            missing.append(name)
    return present, missing


class Desktop:
    """Xvfb, the commands of setup run on it, a window manager (or none), then the program;
    timeout bounds every wait."""

    def __init__(self, program, manager=None, size="1280x1024x24", setup=(), timeout=TIMEOUT):
        self.timeout = timeout
        self.root_dir = tempfile.mkdtemp(prefix="orvel-desktop-")
        self.manager = self.program = self.x = None
        self.server, number = x_session.start_xvfb(size)
        try:
            # No bus to find, so none is started: whether one would be is the I/O audit's
            # business.
            self.env = x_session.private_environment(
                self.root_dir, number,
                {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.root_dir}/no-bus"})
            self.x = x_session.Screen(number)
            self.display = self.x.display
            self.root = self.x.root
            for command in setup:
                self.run(*command)
            if manager:
                self.manager = subprocess.Popen(WINDOW_MANAGERS[manager], env=self.env,
                                                stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL)
                self.x.wait_for_window_manager(self.manager, timeout)
                self.wait_until_frames_answered()
            # Marks the program and whatever it starts, apart from the window manager's helpers.
            self.program = x_session.Program([program],
                                             dict(self.env, ORVEL_WM_TEST_RUN=self.root_dir),
                                             self.root_dir)
        except BaseException:
            self.finish()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.finish()

    def finish(self):
        """Ends the program, the window manager and the X server, and whatever they left
        running; returns what the program said, kept in said. What the program itself left
        running is kept in left_running."""
        output = self.said = self.program.stop() if self.program else ""
        self.left_running = self.program_leftovers()
        if self.x:
            self.x.close()
        x_session.end_process(self.manager, 5)
        x_session.end_process(self.server, self.timeout)
        x_session.reap_leftovers()  # the window manager's helpers, such as its bus daemon
        shutil.rmtree(self.root_dir, ignore_errors=True)
        return output

    def check_said_nothing(self, label):
        """Failure when the program said anything, once the desktop is finished."""
        if self.said:
            raise Failure(f"{label}: the program said {self.said!r}")

    def atom(self, name):
        return self.display.intern_atom(name)

    def atom_names(self, window, name):
        from Xlib import Xatom

        prop = window.get_full_property(self.atom(name), Xatom.ATOM)
        return [self.display.get_atom_name(a) for a in (prop.value if prop else [])]

    def cardinals(self, window, name, kind=None):
        from Xlib import Xatom

        prop = window.get_full_property(self.atom(name), kind or Xatom.CARDINAL)
        return list(prop.value) if prop else None

    def run(self, *argv):
        done = subprocess.run(argv, env=self.env, capture_output=True, timeout=self.timeout)
        if done.returncode != 0:
            raise Failure(f"{' '.join(argv)}: status {done.returncode}, "
                          f"{done.stderr.decode(errors='replace').strip()}")

    def wait(self, what, condition, timeout=None):
        from Xlib.error import XError

        timeout = timeout or self.timeout
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                result = condition()
            except XError:  # the window went away
                result = None
            if result:
                return result
            if self.program.poll() is not None:
                raise Failure(f"the program ended with status {self.program.returncode} "
                              f"while waiting for {what}")
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what}")

    def ask_frame_extents(self):
        """A window of ours, and a request for its frame extents sent to the window manager."""
        from Xlib import X
        from Xlib.protocol import event

        probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        message = event.ClientMessage(window=probe,
                                      client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
                                      data=(32, [0] * 5))
        self.root.send_event(message,
                             event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.sync()
        return probe, message

    def wait_until_frames_answered(self):
        """Returns once the window manager answers a request for a frame's size, as the
        program asks before it chooses its scale and place: a busy machine may take a while
        from the window manager's start until it does."""
        from Xlib import X, Xatom

        supported = self.root.get_full_property(self.atom("_NET_SUPPORTED"), Xatom.ATOM)
        if not supported or self.atom("_NET_REQUEST_FRAME_EXTENTS") not in supported.value:
            return
        probe, message = self.ask_frame_extents()
        deadline = time.monotonic() + self.timeout
        # Asked again now and then: one that comes while it still starts may go unanswered.
        while True:
            asked = time.monotonic()
            while time.monotonic() < asked + 0.5:
                if self.cardinals(probe, "_NET_FRAME_EXTENTS") is not None:
                    probe.destroy()
                    self.display.sync()
                    return
                time.sleep(0.05)
            if time.monotonic() > deadline:
                raise Failure("the window manager did not answer a frame request")
            self.root.send_event(message, event_mask=X.SubstructureRedirectMask
                                 | X.SubstructureNotifyMask)
            self.display.sync()

    def wm_caught_up(self):
        """Returns once the window manager has handled every request sent to it before: it
        answers a request for the frame extents of a window of ours in its turn."""
        probe, _ = self.ask_frame_extents()
        try:
            self.wait("the window manager's answer to a request for frame extents",
                      lambda: self.cardinals(probe, "_NET_FRAME_EXTENTS") is not None)
        finally:
            probe.destroy()
            self.display.sync()

    def click_with_window_manager_held(self, window, twips_rect, what, done):
        """A click whose release comes while the window manager is stopped, as a loaded machine
        holds it up, until done() holds: what the program asks of it meanwhile it handles
        afterwards, in order. The press goes first, while it runs: some grab a press to focus
        a window and pass it on themselves."""
        time.sleep(PUPIL_PAUSE)
        x, y = x_session.button_centre(twips_rect)
        self.xdotool("mousemove", "--window", str(window.id), str(x), str(y), "mousedown", "1")
        self.wm_caught_up()
        held = [self.manager.pid, *x_session.descendants(self.manager.pid)]
        for pid in held:
            os.kill(pid, signal.SIGSTOP)
        try:
            self.xdotool("mouseup", "1")
            self.wait(what, done)
        finally:
            for pid in held:
                os.kill(pid, signal.SIGCONT)

    def wait_for_screen(self, previous=None):
        """The one shown screen, other than previous, once its window manager has framed it."""
        seen = []

        def one_new_screen():
            shown = self.x.shown_windows(x_session.CAPTION)
            seen[:] = [(f"{w.id:#x}", self.wm_state(w)) for w in shown]
            if len(shown) != 1 or (previous is not None and shown[0].id == previous.id):
                return None
            window = shown[0]
            if self.manager and (self.wm_state(window) != WM_STATE_NORMAL
                                 or self.cardinals(window, "_NET_FRAME_EXTENTS") is None):
                return None
            return window
        try:
            return self.wait("a single new screen", one_new_screen)
        except Failure as failure:
            raise Failure(f"{failure}; last seen (window, WM_STATE): {seen}")

    def wm_state(self, window):
        state = self.cardinals(window, "WM_STATE", self.atom("WM_STATE"))
        return state[0] if state else None

    def frame(self, window):
        """The frame's left, top, width and height, whatever the client's size."""
        left, right, top, bottom = self.cardinals(window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
        origin = window.translate_coords(self.root, 0, 0)
        width, height = self.x.client_size(window)
        return (-origin.x - left, -origin.y - top, width + left + right, height + top + bottom)

    def work_area(self, monitor=None):
        """The monitor (the whole display when None) less the window manager's panels: the
        one work area it gives for the whole display, laid over the monitor."""
        if monitor is None:
            screen = self.display.screen()
            monitor = (0, 0, screen.width_in_pixels, screen.height_in_pixels)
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

    def focused(self, window):
        focus = self.display.get_input_focus().focus
        return not isinstance(focus, int) and focus.id == window.id

    def wait_for_focus(self, window, label):
        self.wait(f"the keyboard focus on the {label}", lambda: self.focused(window))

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

    def press(self, keys):
        """A key press as the pupil makes it: to whatever window has the focus."""
        time.sleep(PUPIL_PAUSE)
        self.xdotool("key", keys)

    def click(self, window, twips_rect):
        time.sleep(PUPIL_PAUSE)
        x, y = x_session.button_centre(twips_rect)
        self.xdotool("mousemove", "--window", str(window.id), str(x), str(y), "click", "1")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=self.timeout)

    def screenshot(self, name):
        """With ORVEL_WM_SCREENSHOTS=DIR, the whole display saved as DIR/name.png."""
        folder = os.environ.get("ORVEL_WM_SCREENSHOTS")
        if folder and shutil.which("import"):
            os.makedirs(folder, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")],
                           env=self.env, check=True, timeout=self.timeout)

    def wait_for_exit(self, why):
        return self.program.ended(self.timeout, why)

    def close_by_close_box(self, window):
        """What the close box sends: the program must end, as every screen's close does."""
        self.x.send_delete_window(window)
        self.wait_for_exit("WM_DELETE_WINDOW")

    def program_leftovers(self):
        """Processes the program started that still run (orphans come to us, the subreaper)."""
        marker = f"ORVEL_WM_TEST_RUN={self.root_dir}".encode()
        left = []
        for pid in x_session.living_children():
            try:
                with open(f"/proc/{pid}/stat") as stat:
                    text = stat.read()
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    started_by_program = marker in environ.read().split(b"\0")
            except OSError:
                continue
            if started_by_program and text.rsplit(")", 1)[1].split()[0] != "Z":
                left.append(f"{pid} ({text[text.index('(') + 1:text.rindex(')')]})")
        return left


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
