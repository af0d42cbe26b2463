"""A press meant for one screen never acts on the next, through real X input under openbox:
a double click on "Розпочати тест" and on "Продовжити  тест", a double Space on the block
screen, Enter twice and Enter held on the fifth wrong answer. After each, what the pupil sees
is checked: which screen is up, the verdict label, the attempt circles, the ticked boxes. A
deliberate press after the double-click interval then acts as ever.

usage: press_carry_over.py PROGRAM"""

import sys
import time

import x_session
from desktop_setups import Desktop
from x_session import Failure

# Places in the client area, in pixels.
START_BUTTON = x_session.button_centre(x_session.START_BUTTON)
BLOCK_BUTTON = x_session.button_centre(x_session.BLOCK_BUTTON)
NEXT_BUTTON = x_session.button_centre(x_session.NEXT_BUTTON)
VERDICT = (664, 48, 153, 25)  # Label1 of a question screen
LAST_CIRCLE = (792 + 12, 8 + 12)  # the centre of Shape5
# The inside of Check5's indicator on the text choice screen, and a point of the box to click.
CHECK5_INDICATOR = (34, 351, 10, 10)
CHECK5 = (40, 356)
# Longer than any platform's double-click interval: a pupil's deliberate next press.
PAUSE = 0.8
# How long what the pupil should see may take to come on a loaded machine.
TIMEOUT = 60
# How long what the pupil sees must then stay as it is, where a press must have done nothing
# more: a press the program took wrongly shows by then.
STAYS = 1.0


class Session(Desktop):
    """The program under openbox on its own X server, driven by xdotool."""

    def __init__(self, program):
        super().__init__(program, "openbox", timeout=TIMEOUT)
        self.windows = []  # the program's windows in the order they first appeared
        self.current = None

    def shown(self):
        """The one screen up, as its number in the order of first appearance (0: Start, 1: St,
        2: the first question screen, ...), or how many are up when not one."""
        shown = self.x.shown_windows(x_session.CAPTION)
        if len(shown) != 1:
            return f"{len(shown)} screens up"
        window = shown[0]
        ids = [w.id for w in self.windows]
        if window.id not in ids:
            self.windows.append(window)
            ids.append(window.id)
        self.current = window
        return ids.index(window.id)

    def click(self, at, repeat=1):
        """At once, at a point of the screen on show; repeat=2 makes a double click."""
        self.xdotool("mousemove", "--window", str(self.current.id), str(at[0]), str(at[1]),
                     "click", "--repeat", str(repeat), "--delay", "100", "1")

    def keys(self, *names, delay=150):
        self.xdotool("key", "--delay", str(delay), *names)

    def pixels(self, box):
        from Xlib import X
        x, y, width, height = box
        image = self.current.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        return [(data[i + 2], data[i + 1], data[i]) for i in range(0, len(data), 4)]

    def verdict(self):
        """"Правильно", "Помилка" or "" by the colour of the verdict label's ink."""
        colours = set(self.pixels(VERDICT))
        if (0, 0, 255) in colours:
            return "Правильно"
        if (255, 0, 0) in colours:
            return "Помилка"
        return ""

    def ticked(self, indicator):
        """A tick is the only dark ink inside an indicator."""
        return any(sum(pixel) < 300 for pixel in self.pixels(indicator))

    def last_circle(self):
        return self.pixels((*LAST_CIRCLE, 1, 1))[0]


def expect(what, look, wanted, stays=False):
    """Waits for look() to give wanted; with stays, it must then keep giving it for STAYS
    seconds."""
    deadline = time.monotonic() + TIMEOUT
    while (seen := look()) != wanted:
        if time.monotonic() > deadline:
            raise Failure(f"{what}: {seen!r}, want {wanted!r} (for {TIMEOUT} s)")
        time.sleep(0.05)
    until = time.monotonic() + (STAYS if stays else 0)
    while time.monotonic() < until:
        if (seen := look()) != wanted:
            raise Failure(f"{what}: {seen!r} after {wanted!r}")
        time.sleep(0.05)
    print(f"ok: {what}: {seen!r}")


def run(program, name, steps):
    with Session(program) as session:
        print(f"-- {name}")
        session.x.wait_for_window(x_session.CAPTION, TIMEOUT)
        expect("start screen up", session.shown, 0)
        steps(session)
    if session.left_running:
        raise Failure(f"left running: {', '.join(session.left_running)}")


def double_click_on_start(session):
    session.click(START_BUTTON, repeat=2)
    expect("after a double click on the start button", session.shown, 1, stays=True)
    time.sleep(PAUSE)
    session.click(BLOCK_BUTTON)
    expect("a deliberate click on the block button", session.shown, 2)


def double_space_on_block_screen(session):
    session.keys("Return")
    expect("Enter on the start screen", session.shown, 1)
    time.sleep(PAUSE)
    session.keys("space", "space")
    expect("after a double Space on the block screen", session.shown, 2, stays=True)
    expect("verdict on the first question", session.verdict, "", stays=True)
    expect("last attempt circle", session.last_circle, (0, 255, 0), stays=True)


def double_click_on_block_screen(session):
    session.keys("Return")
    expect("Enter on the start screen", session.shown, 1)
    time.sleep(PAUSE)
    session.click(BLOCK_BUTTON, repeat=2)
    expect("after a double click on the block button", session.shown, 2, stays=True)
    # Check5 lies under the block button.
    expect("Check5 ticked", lambda: session.ticked(CHECK5_INDICATOR), False, stays=True)
    expect("verdict on the first question", session.verdict, "", stays=True)
    time.sleep(PAUSE)
    session.click(CHECK5)
    expect("Check5 ticked by a deliberate click",
           lambda: session.ticked(CHECK5_INDICATOR), True)


def fifth_mistake(held):
    def steps(session):
        session.keys("Return")
        expect("Enter on the start screen", session.shown, 1)
        time.sleep(PAUSE)
        session.keys("space")
        expect("the first question", session.shown, 2)
        # Nothing ticked is wrong on the first question, which shows its right option.
        for mistake in range(1, 5):
            time.sleep(PAUSE)
            session.keys("Return")
            expect(f"verdict {mistake}", session.verdict, "Помилка")
            time.sleep(PAUSE)
            session.click(NEXT_BUTTON)
            expect(f"the question asked again after mistake {mistake}",
                   session.shown, 2)
            expect(f"the verdict cleared after mistake {mistake}", session.verdict, "")
        time.sleep(PAUSE)
        if held:
            session.xdotool("keydown", "Return")
            time.sleep(1.5)
            session.xdotool("keyup", "Return")
        else:
            session.keys("Return", "Return", delay=120)
        expect("the final screen after the fifth mistake", session.shown, 3, stays=True)
        if session.program.poll() is not None:
            raise Failure("the final screen closed by itself")
        time.sleep(PAUSE)
        session.keys("Return")
        status = session.wait_for_exit("a deliberate Enter")
        if status != 0:
            raise Failure(f"exit status after a deliberate Enter: {status}, want 0")
        print("ok: exit status after a deliberate Enter: 0")
    return steps


def main():
    x_session.skip_unless_available("openbox")
    program = sys.argv[1]
    x_session.become_subreaper()
    run(program, "double click on Розпочати тест", double_click_on_start)
    run(program, "double Space on the block screen", double_space_on_block_screen)
    run(program, "double click on Продовжити  тест", double_click_on_block_screen)
    run(program, "Enter twice on the fifth mistake", fifth_mistake(held=False))
    run(program, "Enter held on the fifth mistake", fifth_mistake(held=True))


if __name__ == "__main__":
    x_session.run_test(main)
