"""The calls of an assistive technology that once froze, crashed or fooled the program, made on
the real program over the real AT-SPI bus: the word and the sentence at the end of the answer
box, at -1 and at -2 (the caret), with the pupil's next keys after them; a selection that ends
at INT_MIN, then Backspace; an insert at INT_MAX; a text set to "-1e9abc"; and edits of the
read-only question box. After each the program must still answer, hold in the answer box what
its key table allows and keep its memory; at the end it judges the answer and ends as asked.

The way to the first computed problem is taken over AT-SPI too, with the right answers of the
choice questions from the engine's own script (script_answers).

usage: accessibility_calls.py PROGRAM SCRIPT_ANSWERS"""

import json
import os
import subprocess
import sys
import time

import screen_reader_session
import x_session

Failure = x_session.Failure

TOOLS = ("dbus-daemon", "dbus-send", "xprop", "openbox", "xdotool")
INT_MAX = 2**31 - 1
INT_MIN = -2**31
NONE_OPTION = "Серед запропонованих відповідей правильної відповіді немає"
# Far below what an insert padded to INT_MAX characters takes (4 GB and more).
MEMORY_LIMIT_KB = 1024 * 1024


def skip_unless_pyatspi():
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        print("SKIP: pyatspi is missing (python3-pyatspi, gir1.2-atspi-2.0)")
        sys.exit(77)


def wait_until(what, found, timeout=30):
    return x_session.wait_until(what, found, timeout)


class Program:
    """The program as AT-SPI shows it: its windows, the one on show, its controls by name."""

    def __init__(self, process):
        import pyatspi
        self.pyatspi = pyatspi
        self.process = process
        self.app = wait_until("the program on the accessibility bus", self._find_app)
        # Every question afresh from the program: a cached name may be the last question's.
        from gi.repository import Atspi
        self.app.set_cache_mask(Atspi.Cache.NONE)

    def _find_app(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def shown_screen(self):
        for window in self.app:
            if window is not None and window.getState().contains(self.pyatspi.STATE_SHOWING):
                return window
        return None

    def controls(self, screen):
        found = []
        pending = [screen]
        while pending:
            node = pending.pop()
            for child in node:
                if child is not None:
                    found.append(child)
                    pending.append(child)
        return found

    def control(self, screen, name, role=None):
        for child in self.controls(screen):
            if child.name == name and (role is None or child.getRole() == role):
                return child
        return None

    def press(self, screen, name, role=None):
        """Presses the control named name, found afresh: the bus drops the objects of controls
        a screen has hidden or shown since."""
        from gi.repository import GLib
        for _ in range(50):
            try:
                control = self.control(screen, name, role)
                if control is None:
                    time.sleep(0.1)
                    continue
                action = control.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                wanted = next((n for n in ("Toggle", "Press") if n in names), names[0])
                action.doAction(names.index(wanted))
                return
            except GLib.GError:
                time.sleep(0.1)
        raise Failure(f"{name!r} could not be pressed; on show: "
                      f"{[c.name for c in self.controls(screen)]!r}")

    def answers(self):
        """Fails unless the program answers AT-SPI and its process is alive and small."""
        if self.process.poll() is not None:
            raise Failure(f"the program ended with status {self.process.returncode}")
        self.app.get_name()
        with open(f"/proc/{self.process.pid}/status") as status:
            peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
        if peak > MEMORY_LIMIT_KB:
            raise Failure(f"the program took {peak // 1024} MB")


def on_show(program):
    """The screen on show and what it shows (the next question may come on the same screen)."""
    screen = program.shown_screen()
    if screen is None:
        return None
    return screen, tuple(control.name for control in program.controls(screen))


def next_screen(program, before, timeout=30):
    """The screen on show once it shows something else than before."""
    def settled():
        now = on_show(program)
        if not now or now[1] == before[1]:
            return None
        # Shown while its controls were still being filled: taken once it holds still.
        time.sleep(0.3)
        again = on_show(program)
        return again if again == now else None

    return wait_until("the next screen", settled, timeout)


def answer_choice(program, screen, answers):
    pyatspi = program.pyatspi
    question_box = program.control(screen, "Питання")
    question = question_box.queryText().getText(0, -1)
    entry = next((e for e in answers if question in e["questions"]), None)
    if entry is None:
        raise Failure(f"the question {question!r} is not in the script")
    right = [box.name for box in program.controls(screen)
             if box.getRole() == pyatspi.ROLE_CHECK_BOX and entry["options"].get(box.name)]
    for name in right or [NONE_OPTION]:
        program.press(screen, name, pyatspi.ROLE_CHECK_BOX)
    program.press(screen, "Відповісти", pyatspi.ROLE_PUSH_BUTTON)
    wait_until("the verdict", lambda: program.control(screen, "Правильно")
               or program.control(screen, "Помилка"))
    if program.control(screen, "Помилка"):
        raise Failure(f"the script's answer to {question!r} was judged wrong")
    program.press(screen, "Далі", pyatspi.ROLE_PUSH_BUTTON)


def walk_to_first_problem(program, answers):
    shown = wait_until("the start screen", lambda: on_show(program))
    program.press(shown[0], "Розпочати тест")
    for _ in range(40):
        shown = next_screen(program, shown)
        screen = shown[0]
        if program.control(screen, "Відповідь"):
            return screen
        if program.control(screen, "Продовжити  тест"):
            program.press(screen, "Продовжити  тест")
        else:
            answer_choice(program, screen, answers)
    raise Failure("no computed problem came")


def risky_calls(program, session, screen):
    pyatspi = program.pyatspi
    box = program.control(screen, "Відповідь")
    text, edit = box.queryText(), box.queryEditableText()

    def holds(wanted, after):
        program.answers()
        held = text.getText(0, -1)
        if held != wanted:
            raise Failure(f"after {after} the answer box holds {held!r}, want {wanted!r}")
        print(f"{after}: the program answers, the box holds {held!r}")

    session.type_text("12")
    wait_until("the typed answer", lambda: text.getText(0, -1) == "12")
    for offset in (2, -1, -2):
        for boundary in (pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_SENTENCE_START):
            said = text.getTextAtOffset(offset, boundary)
            text.getTextBeforeOffset(offset, boundary)
            text.getTextAfterOffset(offset, boundary)
            if said[0] != "12":
                raise Failure(f"the word or sentence at {offset} reads {said!r}")
            holds("12", f"getTextAtOffset({offset}, {boundary})")
    # The pupil's next keys, as a screen reader follows them.
    session.keys("ctrl+Left", "ctrl+Right", "Home", "End")
    text.getTextAtOffset(-2, pyatspi.TEXT_BOUNDARY_WORD_START)
    holds("12", "Ctrl+Left, Ctrl+Right, Home, End")

    text.addSelection(5, INT_MIN)
    program.answers()
    session.keys("BackSpace")
    wait_until("Backspace", lambda: text.getText(0, -1) != "12")
    holds("", "AddSelection(5, INT_MIN) and Backspace")

    edit.setTextContents("12")
    edit.insertText(INT_MAX, "5", 1)
    holds("12", "InsertText(INT_MAX, \"5\", 1)")
    edit.setTextContents("-1e9abc")
    holds("19", "SetTextContents(\"-1e9abc\")")

    question = program.control(screen, "Питання").queryText()
    asked = question.getText(0, -1)
    end = question.characterCount
    for offset in (end, -1, -2):
        question.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_WORD_START)
        question.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_SENTENCE_START)
    question_edit = program.control(screen, "Питання").queryEditableText()
    question_edit.insertText(INT_MAX, "5", 1)
    question_edit.setTextContents("-1e9abc")
    program.answers()
    if question.getText(0, -1) != asked:
        raise Failure(f"the question box became {question.getText(0, -1)!r}")
    print("the question box read at its end and left as asked")

    bridge_calls(program, screen)

    # Still the program a pupil uses: Enter judges the typed answer.
    session.keys("End", "BackSpace", "BackSpace", "3", "Return")
    wait_until("the verdict", lambda: program.control(screen, "Правильно")
               or program.control(screen, "Помилка"))
    print("Enter judged the answer")


def bridge_calls(program, screen):
    """Calls the toolkit's bridge answers itself, made as raw D-Bus calls: a range measured to
    INT_MAX, an insert at INT_MAX into a button (a control without text), an insert of
    INT_MAX characters. Each is refused at once, and the program keeps its memory."""
    from gi.repository import Gio, GLib
    address = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                              "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                             check=True, capture_output=True, text=True, timeout=60).stdout.strip()
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    box = program.control(screen, "Відповідь")
    button = program.control(screen, "Відповісти")
    calls = (
        ("GetRangeExtents(0, INT_MAX) of the answer box", box, "org.a11y.atspi.Text",
         "GetRangeExtents", GLib.Variant("(iiu)", (0, INT_MAX, 0))),
        ("InsertText(INT_MAX, \"5\", 1) into \"Відповісти\"", button,
         "org.a11y.atspi.EditableText", "InsertText", GLib.Variant("(isi)", (INT_MAX, "5", 1))),
        ("InsertText(0, \"5\", INT_MAX) into the answer box", box,
         "org.a11y.atspi.EditableText", "InsertText", GLib.Variant("(isi)", (0, "5", INT_MAX))),
    )
    for what, control, interface, method, arguments in calls:
        began = time.monotonic()
        bus.call_sync(control.app.bus_name, control.path, interface, method, arguments, None,
                      Gio.DBusCallFlags.NONE, 10000, None)
        program.answers()
        print(f"{what}: answered in {time.monotonic() - began:.2f} s")


def main():
    x_session.skip_unless_available(*TOOLS)
    skip_unless_pyatspi()
    program_path, answers_tool = sys.argv[1], sys.argv[2]
    answers = json.loads(subprocess.run([answers_tool], check=True, capture_output=True,
                                        text=True).stdout)
    with screen_reader_session.session_in_new_folder("orvel-accessibility-calls-") as session:
        # The screen reader session without speech.
        session.start(speech=False)
        os.environ.update(session.env)
        process = session.start_program([program_path])
        program = Program(process)
        screen = walk_to_first_problem(program, answers)
        print("at the first computed problem")
        from gi.repository import GLib
        try:
            risky_calls(program, session, screen)
        except GLib.GError as error:
            raise Failure(f"the program stopped answering: {error.message}")
        session.program_may_end = True
        session.keys("alt+F4")
        status = process.ended(30, "Alt+F4")
        if status != 0:
            raise Failure(f"the program ended with status {status}")
    print("PASS")


if __name__ == "__main__":
    x_session.run_test(main)
