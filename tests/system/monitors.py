"""Where the screens open on two monitors and stay when the display changes, under no window
manager and under each of the four, checked from outside over X.

Two monitors side by side, the primary one on the right with the pointer on it: the start
screen opens centred on the primary monitor's work area; moved to the other monitor, the block
screen that comes next opens centred there; that monitor unplugged, the block screen moves
onto the one left. A display of 1920x1080 that shrinks to 800x600 (a new mode) with the block
screen up: the screen moves wholly onto what is left of it at once, and the next screen opens
there.

usage: monitors.py PROGRAM"""

import sys

import desktop_setups
import x_session
from desktop_setups import TWO_MONITORS, Desktop, centred_on, within

LEFT = (0, 0, 1280, 1024)
RIGHT = (1280, 0, 1920, 1080)  # the primary monitor of TWO_MONITORS
# xfwm4 knows only monitors with an output, and Xvfb has one output: it keeps a frame partly on
# that monitor and moves each new window wholly onto it. There the program's choice of the
# other monitor cannot be seen.
OUTPUT_MONITORS_ONLY = {"xfwm4"}
# icewm 3.7 keeps the client of a frame wider than the display at the display's left edge,
# the frame's border past it, wherever the frame is asked to be.
CLIENT_AT_LEFT_EDGE = {"icewm"}
SMALL = (0, 0, 800, 600)
SMALL_MODE = ("orvel-800x600", "0", "800", "0", "0", "0", "600", "0", "0", "0")


def on_display(frame, area, border=0):
    """Wholly on the area, or, where it is too wide or too high, from its left or top edge (or,
    too wide, with its left border of that many pixels past the edge)."""
    fits_across = frame[2] <= area[2]
    fits_down = frame[3] <= area[3]
    across = (area[0] <= frame[0] and frame[0] + frame[2] <= area[0] + area[2]) if fits_across \
        else frame[0] in (area[0], area[0] - border)
    down = (area[1] <= frame[1] and frame[1] + frame[3] <= area[1] + area[3]) if fits_down \
        else frame[1] == area[1]
    return across and down


def two_monitors(program, manager):
    label = manager or "no window manager"
    with Desktop(program, manager, size="3200x1200x24", setup=TWO_MONITORS) as desktop:
        start = desktop.wait_for_screen()
        primary = desktop.work_area(RIGHT)
        frame = desktop.wait_for_frame(start, "the start screen centred on the primary monitor",
                                       lambda f: centred_on(f, primary))
        print(f"{label}: start screen at {frame[:2]} ({frame[2]}x{frame[3]}), centred on the "
              f"primary monitor's work area {primary}")
        desktop.wait_for_focus(start, "start screen")

        # The teacher drags the test to the other monitor by its title bar.
        if manager:
            left, _, top, _ = desktop.cardinals(start, "_NET_FRAME_EXTENTS")
            grip = (frame[0] + frame[2] // 2, frame[1] + top // 2)
            desktop.xdotool("mousemove", str(grip[0]), str(grip[1]), "mousedown", "1")
            for step in range(1, 11):
                desktop.xdotool("mousemove", str(grip[0] - step * (frame[0] - 200) // 10),
                                str(grip[1] - step * (frame[1] - 150) // 10))
            desktop.xdotool("mouseup", "1")
        else:
            desktop.xdotool("windowmove", str(start.id), "200", "150")
        # xfwm4 keeps a frame partly on the monitors it knows, those with an output.
        frame = desktop.wait_for_frame(start, "the start screen mostly on the left monitor",
                                       lambda f: f[0] + f[2] // 2 < LEFT[2])
        print(f"{label}: start screen moved to {frame[:2]}")
        desktop.press("Return")
        block = desktop.wait_for_screen(start)
        left = desktop.work_area(LEFT)
        if manager in OUTPUT_MONITORS_ONLY:
            frame = desktop.frame(block)
            print(f"{label}: block screen at {frame[:2]}, where {manager} keeps new windows: "
                  f"on the one monitor with an output")
        else:
            frame = desktop.wait_for_frame(block, "the block screen centred on the left monitor",
                                           lambda f: centred_on(f, left))
            print(f"{label}: block screen at {frame[:2]}, centred on the left monitor's work "
                  f"area {left}, where the start screen was")
        desktop.screenshot(f"monitors-{manager or 'none'}")

        # The left monitor is unplugged: the screen on show moves onto the one left.
        desktop.run("xrandr", "--delmonitor", "left")
        frame = desktop.wait_for_frame(block, "the block screen on the right monitor",
                                       lambda f: within(f, desktop.work_area(RIGHT)))
        print(f"{label}: left monitor removed: block screen at {frame[:2]}")
        desktop.close_by_close_box(block)
    desktop.check_said_nothing(label)


def display_shrinks(program, manager):
    label = manager or "no window manager"
    with Desktop(program, manager, size="1920x1080x24",
                 setup=[("xrandr", "--newmode", *SMALL_MODE),
                        ("xrandr", "--addmode", "screen", SMALL_MODE[0])]) as desktop:
        start = desktop.wait_for_screen()
        desktop.wait_for_focus(start, "start screen")
        desktop.press("Return")
        block = desktop.wait_for_screen(start)
        desktop.wait_for_focus(block, "block screen")
        before = desktop.frame(block)
        border = desktop.cardinals(block, "_NET_FRAME_EXTENTS")[0] \
            if manager in CLIENT_AT_LEFT_EDGE else 0
        desktop.run("xrandr", "--output", "screen", "--mode", SMALL_MODE[0])
        frame = desktop.wait_for_frame(
            block, "the block screen on the 800x600 display",
            lambda f: on_display(f, desktop.work_area(SMALL), border))
        print(f"{label}: 1920x1080 to 800x600: block screen from {before[:2]} to {frame[:2]} "
              f"({frame[2]}x{frame[3]})")
        desktop.screenshot(f"shrunk-{manager or 'none'}")
        desktop.wait_for_focus(block, "block screen on the small display")
        desktop.press("space")
        question = desktop.wait_for_screen(block)
        frame = desktop.wait_for_frame(question, "the first question on the 800x600 display",
                                       lambda f: on_display(f, desktop.work_area(SMALL), border))
        print(f"{label}: first question at {frame[:2]}")
        desktop.close_by_close_box(question)
    desktop.check_said_nothing(label)


def main():
    x_session.skip_unless_available("xrandr")
    program = sys.argv[1]
    x_session.become_subreaper()
    present, missing = desktop_setups.available_managers()
    for manager in [None] + present:
        two_monitors(program, manager)
        display_shrinks(program, manager)
    return x_session.not_installed(missing)


if __name__ == "__main__":
    x_session.run_test(main)
