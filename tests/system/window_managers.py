"""The program under real window managers, each on its own Xvfb, checked from outside over X:
what each window manager allows the screens (no minimise, maximise or resize where it honours
hints), type and state (out of the taskbar and pager), size hints, the frame centred on the
work area, a minimise request undone, a roll-up survived, the focus after each transition, Alt+F4
ending with status 0. Then a window destroyed or unmapped from outside ends the program with status 0 and nothing
left running, and on a 640x480 display the frame's top left corner stays on the display.

usage: window_managers.py PROGRAM
ORVEL_WM_SCREENSHOTS=DIR saves the start and a question screen under each window manager."""

import os
import shutil
import subprocess
import sys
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

# Openbox offers minimise to every window whatever its hints; there the screen must come back.
IGNORES_HINTS = {"openbox": {"_NET_WM_ACTION_MINIMIZE"}}

FORBIDDEN_ACTIONS = {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                     "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}

# _MOTIF_WM_HINTS bits
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x2, 0x8, 0x10
MWM_DECOR_RESIZEH, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x4, 0x20, 0x40

WM_STATE_NORMAL = 1
# How long a window, a state or a focus may take to come on a loaded machine; a wait ends as
# soon as it does.
TIMEOUT = 60
ROLLED_UP_PAUSE = 1.5
# What a pupil waits at least before pressing on a screen that has just appeared.
PUPIL_PAUSE = 0.6


class Desktop:
    """One X server, optionally a window manager on it, and the program."""

    def __init__(self, program, window_manager=None, size="1280x1024x24"):
        self.root_dir = tempfile.mkdtemp(prefix="orvel-wm-")
        self.server, number = x_session.start_xvfb(size)
        self.env = x_session.private_environment(self.root_dir, number)
        # No bus to find, so none is started: whether one would be is the I/O audit's business.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.root_dir}/no-bus"
        self.manager = None
        self.program = None
        self.x = x_session.Screen(number)
        self.display = self.x.display
        self.root = self.x.root
        if window_manager:
            self.manager = subprocess.Popen(WINDOW_MANAGERS[window_manager], env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.x.wait_for_window_manager(self.manager, TIMEOUT)
        self.output_path = os.path.join(self.root_dir, "output.txt")
        # Marks the program and whatever it starts, apart from the window manager's helpers.
        program_env = dict(self.env, ORVEL_WM_TEST_RUN=self.root_dir)
        with open(self.output_path, "wb") as output:
            self.program = subprocess.Popen([program], env=program_env, cwd=self.root_dir,
                                            stdin=subprocess.DEVNULL, stdout=output,
                                            stderr=output)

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

    def wait(self, what, condition, timeout=TIMEOUT):
        from Xlib.error import XError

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

    def wm_caught_up(self):
        """Returns once the window manager has handled every request sent to it before: it
        answers a request for the frame extents of a window of ours in its turn."""
        from Xlib import X
        from Xlib.protocol import event

        probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        request = event.ClientMessage(window=probe,
                                      client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
                                      data=(32, [0, 0, 0, 0, 0]))
        self.root.send_event(request,
                             event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.sync()
        try:
            self.wait("the window manager's answer to a request for frame extents",
                      lambda: self.cardinals(probe, "_NET_FRAME_EXTENTS") is not None)
        finally:
            probe.destroy()
            self.display.sync()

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

    def focused(self, window):
        focus = self.display.get_input_focus().focus
        return not isinstance(focus, int) and focus.id == window.id

    def wait_for_focus(self, window, label):
        self.wait(f"the keyboard focus on the {label}", lambda: self.focused(window))

    def press(self, keys):
        """A key press as the pupil makes it: to whatever window has the focus."""
        time.sleep(PUPIL_PAUSE)
        subprocess.run(["xdotool", "key", keys], env=self.env, check=True, timeout=TIMEOUT)

    def click(self, window, twips_rect):
        time.sleep(PUPIL_PAUSE)
        x, y = x_session.button_centre(twips_rect)
        self.xdotool("mousemove", "--window", str(window.id), str(x), str(y), "click", "1")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=TIMEOUT)

    def screenshot(self, name):
        folder = os.environ.get("ORVEL_WM_SCREENSHOTS")
        if folder and shutil.which("import"):
            os.makedirs(folder, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")],
                           env=self.env, check=True, timeout=TIMEOUT)

    def wait_for_exit(self, why):
        try:
            return self.program.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {TIMEOUT} s of {why}")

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

    def finish(self):
        self.x.close()
        for process in (self.program, self.manager):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.server.terminate()
        self.server.wait(timeout=TIMEOUT)
        x_session._reap_leftovers()  # the window manager's helpers, such as its bus daemon
        with open(self.output_path, errors="replace") as text:
            output = text.read()
        shutil.rmtree(self.root_dir, ignore_errors=True)
        return output


def frame_rect(desktop, window):
    """The frame's left, top, width and height from the window and _NET_FRAME_EXTENTS."""
    left, right, top, bottom = desktop.cardinals(window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
    origin = window.translate_coords(desktop.root, 0, 0)
    x, y = -origin.x, -origin.y
    width, height = x_session.CLIENT_SIZE
    return x - left, y - top, width + left + right, height + top + bottom


def work_area(desktop):
    """The display less the window manager's panels: left, top, width, height."""
    screen = desktop.display.screen()
    area = desktop.cardinals(desktop.root, "_NET_WORKAREA")
    return tuple(area[:4]) if area else (0, 0, screen.width_in_pixels, screen.height_in_pixels)


def check_frame(desktop, window, manager, label):
    """Hints, type, state and the frame's centre of one shown screen; returns what was seen."""
    problems = []
    allowed = set(desktop.atom_names(window, "_NET_WM_ALLOWED_ACTIONS"))
    offered = (allowed & FORBIDDEN_ACTIONS) - IGNORES_HINTS.get(manager, set())
    if offered:
        problems.append(f"offers {sorted(offered)}")
    types = desktop.atom_names(window, "_NET_WM_WINDOW_TYPE")
    if not types or types[0] != "_NET_WM_WINDOW_TYPE_DIALOG":
        problems.append(f"window type {types}")
    # A window manager takes up a state that it is asked for in its own time.
    skipping = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}
    try:
        desktop.wait("skip taskbar and pager",
                     lambda: skipping <= set(desktop.atom_names(window, "_NET_WM_STATE")))
    except Failure:
        pass  # reported below
    state = set(desktop.atom_names(window, "_NET_WM_STATE"))
    for wanted in sorted(skipping):
        if wanted not in state:
            problems.append(f"no {wanted}")
    hints = window.get_wm_normal_hints()
    size = x_session.CLIENT_SIZE
    if not hints or (hints.min_width, hints.min_height) != size \
            or (hints.max_width, hints.max_height) != size:
        problems.append("minimum and maximum size are not both the client size")
    motif = desktop.cardinals(window, "_MOTIF_WM_HINTS", desktop.atom("_MOTIF_WM_HINTS"))
    if not motif or motif[1] & (MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE) \
            or motif[2] & (MWM_DECOR_RESIZEH | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE):
        problems.append(f"Motif hints {motif} allow resize, minimise or maximise")
    x, y, width, height = frame_rect(desktop, window)
    area = work_area(desktop)
    off = (2 * (x - area[0]) + width - area[2], 2 * (y - area[1]) + height - area[3])
    if abs(off[0]) > 1 or abs(off[1]) > 1:
        problems.append(f"frame {width}x{height} at {x},{y} is off the work area {area}'s "
                        f"centre by {off[0] / 2:+},{off[1] / 2:+} px")
    extents = desktop.cardinals(window, "_NET_FRAME_EXTENTS")
    print(f"  {label} ({window.id:#x}): frame {width}x{height} at {x},{y}, extents {extents}, "
          f"actions {sorted(a.replace('_NET_WM_ACTION_', '') for a in allowed)}, "
          f"state {sorted(s.replace('_NET_WM_STATE_', '') for s in state)}")
    if problems:
        raise Failure(f"{manager}, {label}: " + "; ".join(problems))


def check_minimise_undone(desktop, window, manager):
    """A minimise request from outside; the screen must be back, shown and focused."""
    X = desktop.x.X
    window.change_attributes(event_mask=X.StructureNotifyMask)
    desktop.display.sync()
    while desktop.display.pending_events():
        desktop.display.next_event()
    desktop.xdotool("windowminimize", str(window.id))

    # Done by the time the window manager has caught up, or refused.
    desktop.wm_caught_up()
    iconified = False
    while desktop.display.pending_events():
        event = desktop.display.next_event()
        iconified |= event.type == X.UnmapNotify and event.window.id == window.id
    window.change_attributes(event_mask=X.NoEventMask)
    desktop.wait("the screen back from a minimise request",
                 lambda: desktop.x.is_shown(window) and desktop.wm_state(window) == WM_STATE_NORMAL)
    desktop.wait_for_focus(window, "screen back from a minimise request")
    print(f"  minimise request: {'iconified, came back' if iconified else 'refused'}, focused")


def check_shade_survived(desktop, window):
    """Rolled up into its title bar and down again, where the window manager offers that:
    some unmap the window meanwhile, which must not pass for a window lost."""
    if "_NET_WM_ACTION_SHADE" not in desktop.atom_names(window, "_NET_WM_ALLOWED_ACTIONS"):
        return
    from Xlib.protocol import event

    def request(add):
        message = event.ClientMessage(
            window=window, client_type=desktop.atom("_NET_WM_STATE"),
            data=(32, [int(add), desktop.atom("_NET_WM_STATE_SHADED"), 0, 1, 0]))
        mask = desktop.x.X.SubstructureRedirectMask | desktop.x.X.SubstructureNotifyMask
        desktop.root.send_event(message, event_mask=mask)
        desktop.display.sync()

    def shaded():
        return "_NET_WM_STATE_SHADED" in desktop.atom_names(window, "_NET_WM_STATE")
    request(True)
    desktop.wm_caught_up()
    rolled = shaded()  # or offered, but not done on request
    # Rolled up as long as a pupil might leave it, longer than the program takes to judge an
    # unmapped window; it must still be running when rolled down.
    time.sleep(ROLLED_UP_PAUSE)
    request(False)
    desktop.wait("the screen rolled down again",
                 lambda: not shaded() and desktop.x.is_shown(window)
                 and desktop.wm_state(window) == WM_STATE_NORMAL)
    print(f"  roll-up request: {'rolled up and down' if rolled else 'not done'}, still running")


def run_under(program, manager):
    print(f"{manager}:")
    desktop = Desktop(program, manager)
    try:
        start = desktop.wait_for_screen()
        check_frame(desktop, start, manager, "start screen")
        desktop.wait_for_focus(start, "start screen")
        desktop.screenshot(f"{manager}-start")
        check_minimise_undone(desktop, start, manager)
        check_shade_survived(desktop, start)

        desktop.press("Return")  # "Розпочати тест" is the default button
        block = desktop.wait_for_screen(start)
        check_frame(desktop, block, manager, "block screen")
        desktop.wait_for_focus(block, "block screen after Enter")

        desktop.press("space")  # "Продовжити  тест" has the focus
        question = desktop.wait_for_screen(block)
        check_frame(desktop, question, manager, "first question")
        desktop.wait_for_focus(question, "first question after Space")
        desktop.screenshot(f"{manager}-question")

        # Nothing ticked is a wrong answer: "Далі" hides this screen and shows it anew within
        # one handler, an unmap the screen must not take for a disappearance.
        desktop.click(question, x_session.ANSWER_BUTTON)
        desktop.click(question, x_session.NEXT_BUTTON)
        again = desktop.wait_for_screen()
        check_frame(desktop, again, manager, "question after \"Далі\"")
        desktop.wait_for_focus(again, "question after \"Далі\"")
        check_minimise_undone(desktop, again, manager)

        desktop.press("alt+F4")
        status = desktop.wait_for_exit("Alt+F4")
        if status != 0:
            raise Failure(f"{manager}: Alt+F4 ended the program with status {status}")
        left = desktop.program_leftovers()
        if left:
            raise Failure(f"{manager}: left running after Alt+F4: {', '.join(left)}")
        print("  Alt+F4: status 0, nothing left")
    finally:
        output = desktop.finish()
    if output:
        print("  program output:\n" + output)


def run_disappearance(program, manager, how):
    """The shown screen destroyed ("windowclose") or unmapped from outside."""
    desktop = Desktop(program, manager)
    try:
        start = desktop.wait_for_screen()
        desktop.xdotool(how, str(start.id))
        status = desktop.wait_for_exit(f"xdotool {how}")
        left = desktop.program_leftovers()
        print(f"{manager or 'no window manager'}, xdotool {how}: status {status}, "
              f"left running: {left or 'nothing'}")
        if status != 0 or left:
            raise Failure(f"xdotool {how} under {manager or 'no window manager'}: "
                          f"status {status}, left running {left}")
    finally:
        desktop.finish()


def run_small_display(program, manager):
    desktop = Desktop(program, manager, size="640x480x24")
    try:
        start = desktop.wait_for_screen()
        x, y, width, height = frame_rect(desktop, start)
        print(f"{manager}, 640x480: frame {width}x{height} at {x},{y}")
        if (x, y) != (0, 0):
            raise Failure(f"on a 640x480 display the frame's top left is at {x},{y}, want 0,0")
        desktop.wait_for_focus(start, "start screen on a small display")
        desktop.press("alt+F4")
        desktop.wait_for_exit("Alt+F4")
    finally:
        desktop.finish()


def main():
    x_session.skip_unless_available()
    program = sys.argv[1]
    x_session.become_subreaper()
    missing = [name for name, argv in WINDOW_MANAGERS.items() if shutil.which(argv[-1]) is None
               or shutil.which(argv[0]) is None]
    for manager in WINDOW_MANAGERS:
        if manager not in missing:
            run_under(program, manager)
    for manager in (None, "openbox"):
        if manager not in missing:
            for how in ("windowclose", "windowunmap"):
                run_disappearance(program, manager, how)
    if "openbox" not in missing:
        run_small_display(program, "openbox")
    if missing:
        print(f"SKIP: not installed: {', '.join(missing)}")
        sys.exit(x_session.SKIP)
    print("PASS")


if __name__ == "__main__":
    x_session.run_test(main)
