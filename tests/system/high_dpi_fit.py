"""A scaled desktop (Xft.dpi) keeps the whole frame on the display: where the desktop's scale
would make the window larger than the work area, the largest scale at which it fits is taken,
never below 1; where it fits, the desktop's scale is taken as it is. With two monitors, each
gets its own: the start screen on the large primary one at the desktop's scale, the block
screen on the smaller one, where the start screen was moved, at the scale that fits there.

usage: high_dpi_fit.py PROGRAM
ORVEL_WM_SCREENSHOTS=DIR saves the start screen of each case."""

import sys

import desktop_setups
import x_session
from desktop_setups import TWO_MONITORS, Desktop, Failure, within

CLIENT = x_session.CLIENT_SIZE

# display, Xft.dpi, window manager; the scale the desktop asks for, and whether it fits there
CASES = (
    ("1280x1024", 144, "openbox", 1.5, False),
    ("1280x1024", 144, None, 1.5, False),
    ("1280x1024", 192, "xfwm4", 2.0, False),
    ("1920x1080", 144, "openbox", 1.5, True),
    ("800x600", 144, "icewm", 1.5, False),  # too small even at scale 1
    ("1280x1024", 96, "openbox", 1.0, True),
)


def run_case(program, size, dpi, manager, wanted, fits):
    label = f"{size} at {dpi} dpi under {manager or 'no window manager'}"
    width, height = (int(n) for n in size.split("x"))
    with Desktop(program, manager, size=f"{size}x24",
                 setup=[("sh", "-c", f"echo 'Xft.dpi: {dpi}' | xrdb -merge")]) as desktop:
        start = desktop.wait_for_screen()
        client = desktop.x.client_size(start)
        frame = desktop.frame(start)
        area = desktop.work_area((0, 0, width, height))
        scale = client[0] / CLIENT[0]
        print(f"{label}: client {client[0]}x{client[1]} (scale {scale:.3f}), frame "
              f"{frame[2]}x{frame[3]} at {frame[0]},{frame[1]}, work area {area}")
        desktop.screenshot(f"dpi-{size}-{dpi}-{manager or 'none'}")
        problems = []
        if fits:
            want = (round(CLIENT[0] * wanted), round(CLIENT[1] * wanted))
            if abs(client[0] - want[0]) > 1 or abs(client[1] - want[1]) > 1:
                problems.append(f"client {client}, want the desktop's scale: {want}")
        elif scale < 1:
            problems.append("scaled below 1")
        elif frame[2] <= area[2] and frame[3] <= area[3]:
            # The largest scale: the frame meets the work area's edges on one axis.
            if area[2] - frame[2] > 2 and area[3] - frame[3] > 2 and scale < wanted - 0.001:
                problems.append(f"frame {frame[2]}x{frame[3]} is smaller than it could be")
        elif scale > 1.001:
            problems.append("larger than the work area, yet scaled above 1")
        if frame[2] <= area[2] and frame[3] <= area[3] and not within(frame, area):
            problems.append(f"frame {frame} not wholly on the work area {area}")
        if problems:
            raise Failure(f"{label}: " + "; ".join(problems))
        desktop.close_by_close_box(start)
    desktop.check_said_nothing(label)


def two_monitors(program, manager):
    label = f"two monitors at 144 dpi under {manager or 'no window manager'}"
    left = (0, 0, 1280, 1024)
    setup = [*TWO_MONITORS, ("sh", "-c", "echo 'Xft.dpi: 144' | xrdb -merge")]
    with Desktop(program, manager, size="3200x1200x24", setup=setup) as desktop:
        start = desktop.wait_for_screen()
        client = desktop.x.client_size(start)
        want = (round(CLIENT[0] * 1.5), round(CLIENT[1] * 1.5))
        print(f"{label}: start screen on the 1920x1080 monitor: client {client[0]}x{client[1]}")
        if abs(client[0] - want[0]) > 1 or abs(client[1] - want[1]) > 1:
            raise Failure(f"{label}: start screen's client {client}, want {want}")
        desktop.wait_for_focus(start, "start screen")
        desktop.xdotool("windowmove", str(start.id), "10", "100")
        desktop.wait_for_frame(start, "the start screen mostly on the left monitor",
                               lambda f: f[0] + f[2] // 2 < left[2])
        desktop.press("Return")
        block = desktop.wait_for_screen(start)
        frame = desktop.wait_for_frame(block, "the block screen wholly on the 1280x1024 monitor",
                                       lambda f: within(f, desktop.work_area(left)))
        client = desktop.x.client_size(block)
        print(f"{label}: block screen on the 1280x1024 monitor: client {client[0]}x{client[1]}, "
              f"frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]}")
        if left[2] - frame[2] > 2 and left[3] - frame[3] > 2:
            raise Failure(f"{label}: frame {frame[2]}x{frame[3]} is smaller than it could be")
        desktop.close_by_close_box(block)
    desktop.check_said_nothing(label)


def main():
    x_session.skip_unless_available("xrdb")
    program = sys.argv[1]
    x_session.become_subreaper()
    present, missing = desktop_setups.available_managers()
    for case in CASES:
        if case[2] is None or case[2] in present:
            run_case(program, *case)
    for manager in (None, "openbox"):
        if manager is None or manager in present:
            two_monitors(program, manager)
    return x_session.not_installed(missing)


if __name__ == "__main__":
    x_session.run_test(main)
