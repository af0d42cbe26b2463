"""A storm of random input through real X input (XTest), as a restless pupil or a cat on the
keyboard makes it, under each window manager on its own Xvfb: clicks, double clicks, drags,
right and middle clicks, on the screens and on their frames; keys alone, with Shift, Ctrl and
Alt, Alt+F4 among them; the window iconified and moved from outside, a message window popping
up over it, a close request now and then, on a single desktop. The program is started again
whenever it ends.

It fails on a run that ends with any status but 0 or says anything (a crash, a sanitizer
report), on a _NET_WM_PING left unanswered, and on a running program that shows no screen.
Each window manager's storm draws its actions from its own seed, printed first; a failure
prints it again with the actions before it.

usage: input_storm.py PROGRAM
ORVEL_STORM_ACTIONS=N       actions per window manager (default 2000)
ORVEL_STORM_SEED=S          the seed of the first window manager's storm (then S+1, ...)
ORVEL_STORM_WINDOW_MANAGERS=openbox,xfwm4,metacity   which ones (default openbox,xfwm4)"""

import collections
import os
import random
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
    "metacity": ["dbus-run-session", "--", "metacity"],
    "icewm": ["icewm"],
}
DEFAULT_MANAGERS = "openbox,xfwm4"
# Openbox's own menu on the root window, which a right click there opens, offers its Exit, and
# keys go on to choose it: a root menu with nothing in it, so that the storm cannot end the
# window manager and leave the program's screens unmanaged.
OPENBOX_MENU = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_menu xmlns="http://openbox.org/3.4/menu">
  <menu id="root-menu" label="Openbox 3"></menu>
</openbox_menu>
"""
DEFAULT_ACTIONS = 2000

# A sanitizer build on a loaded machine is slow; a program that hangs never answers at all.
PING_TIMEOUT = 20
# How long a running program may show no screen: iconified and brought back, between two
# screens, or starting.
LOST_AFTER = 20
START_TIMEOUT = 60
# Every so many actions the program is pinged and its screens looked for.
CHECK_EVERY = 25

# Keys a pupil's keyboard has, by keysym name. Ctrl and Alt go with letters, digits, arrows and
# editing keys only: Ctrl+Alt and Ctrl+F-keys switch the window manager's desktops, which
# takes every window off the display by design.
PLAIN_KEYS = ("0 1 2 3 4 5 6 7 8 9 comma period minus plus e E space Return KP_Enter Tab "
              "BackSpace Delete Home End Left Right Up Down Prior Next Escape Insert Menu "
              "KP_0 KP_1 KP_5 KP_9 KP_Decimal KP_Separator KP_Add KP_Subtract F1 F2 F5 F10 "
              "a q z apostrophe slash backslash").split()
CTRL_KEYS = "a c v x z y Left Right Home End BackSpace Delete Return Tab u".split()
ALT_KEYS = "F4 Tab Escape a d n b 1 Return Left Right".split()


class Storm:
    """One window manager on its own X server, the program started again and again, and the
    actions sent to it."""

    def __init__(self, program, manager, seed, root):
        from Xlib import X

        self.X = X
        self.program_argv = [program]
        self.manager_name = manager
        self.seed = seed
        self.random = random.Random(seed)
        self.root_dir = root
        self.server, number = x_session.start_xvfb()
        self.env = x_session.private_environment(root, number)
        # No bus to find, so none is started.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={root}/no-bus"
        self.screen = x_session.Screen(number)
        self.display = self.screen.display
        self.root = self.screen.root
        # A request on a window that went away meanwhile is no fault of the program's.
        self.display.set_error_handler(lambda error, request: None)
        self.atoms = {name: self.display.intern_atom(name) for name in (
            "WM_PROTOCOLS", "_NET_WM_PING", "WM_DELETE_WINDOW", "WM_CHANGE_STATE",
            "_NET_FRAME_EXTENTS", "_NET_CLIENT_LIST", "_NET_WM_STATE", "_NET_WM_STATE_SHADED")}
        # Pings are answered to the root window, for its structure or its substructure.
        self.root.change_attributes(event_mask=X.StructureNotifyMask
                                    | X.SubstructureNotifyMask)
        if manager == "openbox":
            folder = os.path.join(self.env["XDG_CONFIG_HOME"], "openbox")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "menu.xml"), "w", encoding="utf-8") as menu:
                menu.write(OPENBOX_MENU)
        self.manager = subprocess.Popen(WINDOW_MANAGERS[manager], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.screen.wait_for_window_manager(self.manager, START_TIMEOUT)
        self.one_desktop()
        self.keycodes = {}
        self.program = None
        self.runs = 0
        self.popups = []
        self.ping_serial = 0
        self.pongs = 0
        self.screens_seen = set()  # (run, window): a screen is a window of its own
        self.last_seen = time.monotonic()
        self.window = None  # the program's screen on show, when one is
        self.history = collections.deque(maxlen=30)
        self.actions = 0

    def one_desktop(self):
        """Asks the window manager for a single desktop. A click that lands on the root window
        while the screen is iconified or moved away opens the window manager's menus there, and
        the next click may switch to another desktop, which takes every window off the display
        by design."""
        from Xlib import Xatom

        count = self.display.intern_atom("_NET_NUMBER_OF_DESKTOPS")
        deadline = time.monotonic() + START_TIMEOUT
        # Asked again now and then: a window manager still starting sets its own count after.
        while time.monotonic() < deadline:
            subprocess.run(["xdotool", "set_num_desktops", "1"], env=self.env, check=True,
                           timeout=START_TIMEOUT)
            asked = time.monotonic()
            while time.monotonic() < asked + 0.5:
                prop = self.root.get_full_property(count, Xatom.CARDINAL)
                if prop and list(prop.value) == [1]:
                    return
                time.sleep(0.05)
        raise Failure(f"{self.manager_name} kept more than one desktop")

    # --- the program --------------------------------------------------------------------

    def start_program(self):
        self.runs += 1
        self.program = x_session.Program(self.program_argv, self.env, self.root_dir,
                                         f"run-{self.runs}.txt")
        self.window = self.screen.wait_for_window(x_session.CAPTION, START_TIMEOUT)
        self.last_seen = time.monotonic()
        self.screens_seen.add((self.runs, self.window.id))

    def check_ended_run(self):
        """A run that ended must have ended well; the next one is started."""
        status = self.program.returncode
        output = self.program.output()
        if status != 0 or output:
            self.fail(f"run {self.runs} ended with status {status}"
                      + (f" and said:\n{output}" if output else ""))
        self.start_program()

    def end_program(self):
        """The last run closed as the close box does; it too must end well."""
        if self.program.poll() is None:
            self.find_window()
            if self.window is not None:
                self.screen.send_delete_window(self.window)
            try:
                self.program.wait(timeout=START_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.fail("the last run did not end on a close request")
        output = self.program.output()
        if self.program.returncode != 0 or output:
            self.fail(f"run {self.runs} ended with status {self.program.returncode}"
                      + (f" and said:\n{output}" if output else ""))

    def fail(self, why):
        raise Failure(f"{self.manager_name}, seed {self.seed}, action {self.actions}: {why}\n"
                      f"  the actions before it: {list(self.history)}\n"
                      f"  run it again with ORVEL_STORM_SEED={self.seed} "
                      f"ORVEL_STORM_WINDOW_MANAGERS={self.manager_name}")

    # --- looking at it from outside -----------------------------------------------------

    def shown_screens(self):
        """The program's windows the window manager shows: mapped, or rolled up into their
        title bar (some unmap the window then; the pupil still sees its frame)."""
        from Xlib import Xatom
        from Xlib.error import XError

        managed = self.root.get_full_property(self.atoms["_NET_CLIENT_LIST"], Xatom.WINDOW)
        shown = []
        for window_id in managed.value if managed else []:
            window = self.display.create_resource_object("window", window_id)
            try:
                if self.screen.caption(window) != x_session.CAPTION:
                    continue
                state = window.get_full_property(self.atoms["_NET_WM_STATE"], Xatom.ATOM)
                if (self.screen.is_shown(window)
                        or (state and self.atoms["_NET_WM_STATE_SHADED"] in state.value)):
                    shown.append(window)
            except XError:
                continue
        return shown

    def describe_windows(self):
        """Each window of the program's with its map state, WM_STATE and _NET_WM_STATE, for a
        report."""
        from Xlib import Xatom
        from Xlib.error import XError

        described, pending = [], [self.root]
        wm_state = self.display.intern_atom("WM_STATE")
        while pending:
            try:
                children = pending.pop().query_tree().children
            except XError:
                continue
            pending.extend(children)
            for window in children:
                try:
                    if self.screen.caption(window) != x_session.CAPTION:
                        continue
                    mapped = window.get_attributes().map_state == self.X.IsViewable
                    state = window.get_full_property(wm_state, wm_state)
                    net = window.get_full_property(self.atoms["_NET_WM_STATE"], Xatom.ATOM)
                    names = [self.display.get_atom_name(a).replace("_NET_WM_STATE_", "")
                             for a in (net.value if net else [])]
                    described.append(f"{window.id:#x} {'viewable' if mapped else 'unmapped'}"
                                     f" WM_STATE {state.value[0] if state else None} {names}")
                except XError:
                    continue
        return described

    def find_window(self):
        shown = self.shown_screens()
        self.window = shown[0] if len(shown) == 1 else None
        if self.window is not None:
            self.screens_seen.add((self.runs, self.window.id))
        return self.window

    def check(self):
        """The program answers a ping and shows a screen, or has ended."""
        if self.manager.poll() is not None:
            # Nothing the program does ends a window manager; without one, no screen is
            # managed, and the checks below would blame the program.
            self.fail(f"{self.manager_name} itself ended, with status {self.manager.returncode}")
        if self.program.poll() is not None:
            self.check_ended_run()
            return
        if self.find_window() is None:
            if time.monotonic() - self.last_seen > LOST_AFTER:
                self.fail(f"the program runs but has not shown one screen for {LOST_AFTER} s; "
                          f"its windows: {self.describe_windows()}")
            return
        self.last_seen = time.monotonic()
        self.ping(self.window)

    def ping(self, window):
        from Xlib.error import XError
        from Xlib.protocol import event

        self.ping_serial += 1
        serial = self.ping_serial
        message = event.ClientMessage(
            window=window, client_type=self.atoms["WM_PROTOCOLS"],
            data=(32, [self.atoms["_NET_WM_PING"], serial, window.id, 0, 0]))
        try:
            window.send_event(message, event_mask=self.X.NoEventMask)
            self.display.sync()
        except XError:
            return  # gone meanwhile: the next check looks again
        deadline = time.monotonic() + PING_TIMEOUT
        while time.monotonic() < deadline:
            while self.display.pending_events():
                answer = self.display.next_event()
                if (answer.type == self.X.ClientMessage
                        and answer.client_type == self.atoms["WM_PROTOCOLS"]
                        and answer.data[1][0] == self.atoms["_NET_WM_PING"]
                        and answer.data[1][1] == serial):
                    self.pongs += 1
                    return
            if self.program.poll() is not None:
                return  # the ending is judged by the next check
            time.sleep(0.01)
        self.fail(f"no answer to _NET_WM_PING within {PING_TIMEOUT} s")

    # --- input --------------------------------------------------------------------------

    def keycode(self, name):
        from Xlib import XK

        if name not in self.keycodes:
            self.keycodes[name] = self.display.keysym_to_keycode(XK.string_to_keysym(name))
        return self.keycodes[name]

    def key(self, name, *modifiers):
        from Xlib.ext import xtest

        held = [self.keycode(m) for m in modifiers]
        code = self.keycode(name)
        if not code:
            return
        for modifier in held:
            xtest.fake_input(self.display, self.X.KeyPress, modifier)
        xtest.fake_input(self.display, self.X.KeyPress, code)
        xtest.fake_input(self.display, self.X.KeyRelease, code)
        for modifier in reversed(held):
            xtest.fake_input(self.display, self.X.KeyRelease, modifier)

    def move_pointer(self, x, y):
        from Xlib.ext import xtest

        xtest.fake_input(self.display, self.X.MotionNotify, x=x, y=y)

    def button(self, number, count=1):
        from Xlib.ext import xtest

        for _ in range(count):
            xtest.fake_input(self.display, self.X.ButtonPress, number)
            xtest.fake_input(self.display, self.X.ButtonRelease, number)

    def origin(self):
        """The client area's top left on the display, and the frame's extents."""
        from Xlib import Xatom
        from Xlib.error import XError

        if self.window is None:
            return None
        try:
            at = self.window.translate_coords(self.root, 0, 0)
            prop = self.window.get_full_property(self.atoms["_NET_FRAME_EXTENTS"],
                                                 Xatom.CARDINAL)
        except XError:
            return None
        extents = list(prop.value) if prop else [0, 0, 0, 0]
        return -at.x, -at.y, extents

    def point_in_client(self):
        width, height = x_session.CLIENT_SIZE
        rand = self.random
        if rand.random() < 0.4:  # the buttons and the left column of boxes, more often
            spots = [x_session.button_centre(r) for r in (
                x_session.START_BUTTON, x_session.BLOCK_BUTTON, x_session.ANSWER_BUTTON,
                x_session.NEXT_BUTTON)] + [(40, 120 + 47 * i) for i in range(6)]
            x, y = rand.choice(spots)
            return x + rand.randint(-8, 8), y + rand.randint(-8, 8)
        return rand.randrange(width), rand.randrange(height)

    def act(self):
        """One random action; returns what it was."""
        rand = self.random
        kind = rand.choices(
            ["click", "double", "right", "middle", "drag", "frame", "title-drag", "key",
             "ctrl", "alt", "shift", "digits", "iconify", "move", "popup", "close", "pause"],
            weights=[28, 8, 3, 2, 4, 3, 2, 32, 6, 2.5, 3, 5, 1, 1, 1, 0.3, 1.5])[0]
        if kind == "pause":
            # Presses close on the heels of the last one before a screen came are dropped as
            # meant for the screen before: a pause now and then lets the storm go on through
            # the test.
            pause = rand.uniform(0.5, 1.0)
            time.sleep(pause)
            return f"pause {pause:.1f} s"
        if kind in ("key", "ctrl", "alt", "shift", "digits"):
            if kind == "key":
                name = rand.choice(PLAIN_KEYS)
                self.key(name)
            elif kind == "ctrl":
                name = rand.choice(CTRL_KEYS)
                self.key(name, "Control_L", *(["Shift_L"] if rand.random() < 0.3 else []))
            elif kind == "alt":
                name = rand.choice(ALT_KEYS)
                self.key(name, "Alt_L")
            elif kind == "shift":
                name = rand.choice(PLAIN_KEYS)
                self.key(name, "Shift_L")
            else:
                name = "".join(rand.choice("0123456789,") for _ in range(rand.randint(1, 12)))
                for c in name:
                    self.key({",": "comma"}.get(c, c))
            return f"{kind} {name}"
        if kind == "popup":
            return self.popup()
        place = self.origin()
        if place is None:
            self.key(rand.choice(PLAIN_KEYS))
            return "key (no screen to point at)"
        left, top, (fl, fr, ft, fb) = place
        width, height = x_session.CLIENT_SIZE
        if kind in ("click", "double", "right", "middle", "drag"):
            x, y = self.point_in_client()
            self.move_pointer(left + x, top + y)
            if kind == "drag":
                from Xlib.ext import xtest

                xtest.fake_input(self.display, self.X.ButtonPress, 1)
                for _ in range(rand.randint(1, 6)):
                    x, y = self.point_in_client()
                    self.move_pointer(left + x, top + y)
                xtest.fake_input(self.display, self.X.ButtonRelease, 1)
            else:
                self.button({"right": 3, "middle": 2}.get(kind, 1), 2 if kind == "double" else 1)
            return f"{kind} at {x},{y}"
        if kind in ("frame", "title-drag"):
            # Anywhere on the frame: title bar, its buttons, the borders.
            x = rand.randint(-fl, width + fr - 1)
            y = rand.randint(-ft, 0) if kind == "title-drag" or rand.random() < 0.7 \
                else rand.randint(height, height + fb)
            self.move_pointer(left + x, top + y)
            if kind == "frame":
                self.button(1, rand.choice((1, 1, 2)))
            else:
                from Xlib.ext import xtest

                xtest.fake_input(self.display, self.X.ButtonPress, 1)
                self.move_pointer(left + x + rand.randint(-300, 300),
                                  top + y + rand.randint(-200, 200))
                xtest.fake_input(self.display, self.X.ButtonRelease, 1)
            return f"{kind} at {x},{y}"
        if kind == "iconify":
            from Xlib.protocol import event

            message = event.ClientMessage(window=self.window,
                                          client_type=self.atoms["WM_CHANGE_STATE"],
                                          data=(32, [3, 0, 0, 0, 0]))  # IconicState
            self.root.send_event(message, event_mask=self.X.SubstructureRedirectMask
                                 | self.X.SubstructureNotifyMask)
            return "iconify"
        if kind == "move":
            x, y = rand.randint(-400, 1100), rand.randint(-300, 900)
            self.window.configure(x=x, y=y)
            return f"move to {x},{y}"
        self.screen.send_delete_window(self.window)
        return "close request"

    def popup(self):
        """A message window over the screens, or one closed."""
        self.popups = [p for p in self.popups if p.poll() is None]
        if self.popups and self.random.random() < 0.6:
            x_session.end_process(self.popups.pop(0))
            return "popup closed"
        x, y = self.random.randint(0, 900), self.random.randint(0, 700)
        self.popups.append(subprocess.Popen(
            ["xmessage", "-geometry", f"+{x}+{y}", "-title", "orvel-popup", "A message"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        return f"popup at {x},{y}"

    def run(self, count):
        began = time.monotonic()
        self.start_program()
        while self.actions < count:
            self.actions += 1
            self.history.append(self.act())
            self.display.sync()
            time.sleep(self.random.uniform(0.0, 0.012))
            if self.actions % CHECK_EVERY == 0:
                self.check()
        self.check()
        self.end_program()
        return time.monotonic() - began

    def close(self):
        from Xlib.error import XError

        for popup in self.popups:
            x_session.end_process(popup)
        if self.program:
            self.program.stop()
        try:
            self.screen.close()
        except XError:
            pass
        for process in (self.manager, self.server):
            x_session.end_process(process)


def main():
    x_session.skip_unless_available("xmessage")
    program = os.path.abspath(sys.argv[1])
    count = int(os.environ.get("ORVEL_STORM_ACTIONS", DEFAULT_ACTIONS))
    managers = os.environ.get("ORVEL_STORM_WINDOW_MANAGERS", DEFAULT_MANAGERS).split(",")
    seed = int(os.environ.get("ORVEL_STORM_SEED", random.SystemRandom().randrange(10**9)))
    missing = [m for m in managers if shutil.which(WINDOW_MANAGERS[m][-1]) is None
               or shutil.which(WINDOW_MANAGERS[m][0]) is None]
    x_session.become_subreaper()
    for number, manager in enumerate(managers):
        if manager in missing:
            continue
        manager_seed = seed + number
        print(f"{manager}: seed {manager_seed}, {count} actions", flush=True)
        root = tempfile.mkdtemp(prefix="orvel-storm-")
        storm = Storm(program, manager, manager_seed, root)
        try:
            took = storm.run(count)
        finally:
            storm.close()
            x_session.reap_leftovers()  # the window manager's helpers, such as its bus
        shutil.rmtree(root, ignore_errors=True)
        deepest = max(collections.Counter(run for run, _ in storm.screens_seen).values())
        print(f"{manager}: {storm.actions} actions, {storm.runs} runs, {storm.pongs} "
              f"pings answered, at most {deepest} screens seen in one run, no failure, "
              f"{took:.0f} s", flush=True)
    return x_session.not_installed(missing)


if __name__ == "__main__":
    x_session.run_test(main)
