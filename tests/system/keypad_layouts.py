"""The decimal point on a numeric screen, typed through real X key codes on the keyboard layouts
of a school's computers (us, ua, ru, set by setxkbmap while the program runs): the keypad's
decimal key types the point on every layout, the main keyboard's "." is dropped, and the key
that gives "," (Shift and the "." key on ua and ru) types the point. What the answer box holds
is read over the accessibility bus.

The program is taken to its first computed problem by the accessibility bus: the answers of
the choice questions come from the engine's own script (script_answers).

usage: keypad_layouts.py PROGRAM SCRIPT_ANSWERS"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import x_session
from x_session import Failure

TIMEOUT = 60
NONE_OPTION = "Серед запропонованих відповідей правильної відповіді немає"

# X key codes (evdev): the main row's digits, the keys right of M, the keypad.
DIGIT = {str(n): 10 + (n - 1) % 10 for n in range(10)}
AB08, AB09, AB10 = 59, 60, 61  # us: "," "." "/"; ua and ru: "б" "ю" "."
KP_DECIMAL = 91
KP_DIGIT = {"0": 90, "1": 87, "2": 88, "3": 89, "4": 83, "5": 84, "6": 85, "7": 79, "8": 80,
            "9": 81}
NUM_LOCK = 77
SHIFT = 50
END, BACKSPACE = 115, 22

# layout, what is pressed (key codes, a tuple for a key with Shift), what the box must hold.
CASES = [
    ("us", "keypad decimal", [DIGIT["3"], KP_DECIMAL, DIGIT["5"]], "3.5"),
    ("us", "keypad digits", [KP_DIGIT[d] for d in "3900"] + [KP_DECIMAL, KP_DIGIT["0"]],
     "3900.0"),
    ("us", "main \".\"", [DIGIT["3"], AB09, DIGIT["5"]], "35"),
    ("us", "main \",\"", [DIGIT["3"], AB08, DIGIT["5"]], "3.5"),
    ("ua", "keypad decimal", [DIGIT["3"], KP_DECIMAL, DIGIT["5"]], "3.5"),
    ("ua", "keypad digits", [KP_DIGIT[d] for d in "3900"] + [KP_DECIMAL, KP_DIGIT["0"]],
     "3900.0"),
    ("ua", "main \".\"", [DIGIT["3"], AB10, DIGIT["5"]], "35"),
    ("ua", "main \",\" (Shift+\".\")", [DIGIT["3"], (SHIFT, AB10), DIGIT["5"]], "3.5"),
    ("ua", "letter keys", [DIGIT["3"], AB08, AB09, DIGIT["5"]], "35"),
    ("ru", "keypad decimal", [DIGIT["3"], KP_DECIMAL, DIGIT["5"]], "3.5"),
    ("ru", "main \".\"", [DIGIT["3"], AB10, DIGIT["5"]], "35"),
    ("ru", "main \",\" (Shift+\".\")", [DIGIT["3"], (SHIFT, AB10), DIGIT["5"]], "3.5"),
]


class Session:
    """Xvfb, a session bus with the accessibility bus, openbox and the program."""

    def __init__(self, program, root):
        self.processes = []
        self.server, number = x_session.start_xvfb()
        self.env = x_session.private_environment(root, number)
        read_end, write_end = os.pipe()
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nosyslog",
                    f"--print-address={write_end}"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = ready.readline().strip()
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, timeout=TIMEOUT)
        self.screen = x_session.Screen(number)
        manager = self.spawn(["openbox", "--sm-disable"])
        self.screen.wait_for_window_manager(manager, TIMEOUT)
        self.program = x_session.Program(
            [program], dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"), root)
        self.screen.wait_for_window(x_session.CAPTION, TIMEOUT)

    def spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   **kwargs)
        self.processes.append(process)
        return process

    def run(self, *argv):
        subprocess.run(argv, env=self.env, check=True, timeout=TIMEOUT, capture_output=True)

    def press(self, codes):
        """Key codes through XTest; a tuple is held down together, the first key first."""
        from Xlib import X
        from Xlib.ext import xtest

        display = self.screen.display
        for code in codes:
            held = code if isinstance(code, tuple) else (code,)
            for key in held:
                xtest.fake_input(display, X.KeyPress, key)
            for key in reversed(held):
                xtest.fake_input(display, X.KeyRelease, key)
            display.sync()
            time.sleep(0.05)

    def num_lock_on(self):
        # Xvfb starts with Num Lock off, where the keypad's keys move the caret.
        if not self.screen.display.get_keyboard_control().led_mask & 2:
            self.press([NUM_LOCK])
        if not self.screen.display.get_keyboard_control().led_mask & 2:
            raise Failure("Num Lock did not go on")

    def stop(self):
        """Ends everything it started; returns what the program said."""
        output = self.program.stop()
        self.screen.close()
        for process in reversed(self.processes):
            x_session.end_process(process)
        x_session.end_process(self.server)
        x_session.end_own_children()
        return output


class Accessible:
    """The program as the accessibility bus shows it."""

    def __init__(self, pid):
        import warnings

        import gi

        # Debian 12's and 13's libatspi differ in which names they call deprecated.
        warnings.filterwarnings("ignore", category=DeprecationWarning)
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi

        self.Atspi = Atspi
        self.pid = pid

    def application(self):
        desktop = self.Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_process_id() == self.pid:
                return app
        return None

    def shown_screen(self):
        app = self.application()
        if app is None:
            return None
        for index in range(app.get_child_count()):
            window = app.get_child_at_index(index)
            if window is not None and window.get_state_set().contains(
                    self.Atspi.StateType.SHOWING):
                return window
        return None

    def controls(self, window):
        found, pending = [], [window]
        while pending:
            node = pending.pop()
            for index in range(node.get_child_count()):
                child = node.get_child_at_index(index)
                if child is not None:
                    found.append(child)
                    pending.append(child)
        return found

    def text(self, node):
        Text = self.Atspi.Text
        if "Text" not in node.get_interfaces():
            return ""
        return Text.get_text(node, 0, Text.get_character_count(node))

    def press(self, node):
        Action = self.Atspi.Action
        names = [Action.get_action_name(node, i) for i in range(Action.get_n_actions(node))]
        Action.do_action(node, names.index("Press") if "Press" in names else 0)


def wait(what, condition):
    return x_session.wait_until(what, condition, TIMEOUT)


def walk_to_numeric_screen(bus, answers):
    """Answers every screen right until the answer box comes; returns it."""
    Atspi = bus.Atspi
    for _ in range(60):
        window = wait("a screen shown", bus.shown_screen)
        controls = bus.controls(window)
        buttons = {c.get_name(): c for c in controls if c.get_role() == Atspi.Role.PUSH_BUTTON}
        boxes = [c for c in controls if c.get_role() == Atspi.Role.CHECK_BOX]
        editable = [c for c in controls
                    if c.get_state_set().contains(Atspi.StateType.EDITABLE)]
        texts = [bus.text(c) for c in controls] + [c.get_name() for c in controls]
        # A pupil waits for a screen before pressing on it.
        time.sleep(0.6)
        if editable:
            return editable[0], window
        for name in ("Розпочати тест", "Продовжити  тест"):
            if name in buttons:
                bus.press(buttons[name])
                break
        else:
            entry = next((e for e in answers if any(q in t for q in e["questions"]
                                                    for t in texts)), None)
            if entry is None or not boxes:
                raise Failure(f"a screen the walk does not know: {texts!r}")
            right = [b for b in boxes if entry["options"].get(b.get_name())]
            for box in right or [b for b in boxes if b.get_name() == NONE_OPTION]:
                bus.press(box)
            time.sleep(0.3)
            bus.press(buttons["Відповісти"])
            wait('"Далі" enabled', lambda: buttons["Далі"].get_state_set().contains(
                Atspi.StateType.ENABLED))
            time.sleep(0.6)
            bus.press(buttons["Далі"])
            # The next question may come on the same screen, "Далі" off again.
            wait("the next question", lambda: bus.shown_screen() != window or not
                 buttons["Далі"].get_state_set().contains(Atspi.StateType.ENABLED))
            continue
        wait("the next screen", lambda: bus.shown_screen() not in (None, window))
    raise Failure("no computed problem within 60 screens")


def main():
    x_session.skip_unless_available("openbox", "dbus-daemon", "dbus-send", "setxkbmap")
    try:
        import gi

        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError):
        x_session.skip(x_session.not_installed(["python3-gi", "gir1.2-atspi-2.0"]))
    program, answers_tool = os.path.abspath(sys.argv[1]), sys.argv[2]
    answers = json.loads(subprocess.run([answers_tool], check=True, capture_output=True,
                                        text=True).stdout)
    x_session.become_subreaper()
    root = tempfile.mkdtemp(prefix="orvel-keypad-")
    session = Session(program, root)
    failures = []
    try:
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = session.env["DISPLAY"]
        bus = Accessible(session.program.pid)
        box, window = walk_to_numeric_screen(bus, answers)
        print(f"on a computed problem: {window.get_name()!r}")
        session.num_lock_on()
        for layout, what, codes, wanted in CASES:
            session.run("setxkbmap", "-layout", layout)
            time.sleep(0.3)
            session.press([END] + [BACKSPACE] * 12)  # the box holds at most 10
            wait("an empty box", lambda: bus.text(box) == "")
            session.press(codes)
            # Keys are taken in order: once the box holds what is wanted, it holds it all.
            deadline = time.monotonic() + 5
            while (held := bus.text(box)) != wanted and time.monotonic() < deadline:
                time.sleep(0.1)
            verdict = "ok" if held == wanted else "FAIL"
            print(f"{verdict}: {layout}, {what}: the box holds {held!r}, want {wanted!r}")
            if held != wanted:
                failures.append(f"{layout}, {what}: {held!r}, want {wanted!r}")
        if session.program.poll() is not None:
            raise Failure(f"the program ended with status {session.program.returncode}")
    finally:
        output = session.stop()
        shutil.rmtree(root, ignore_errors=True)
    if output:
        failures.append(f"the program said {output!r}")
    if failures:
        raise Failure("; ".join(failures))


if __name__ == "__main__":
    x_session.run_test(main)
