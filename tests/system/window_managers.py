"""The program under real window managers, each on its own Xvfb, checked from outside over X:
what each window manager allows the screens (no minimise, maximise or resize where it honours
hints), type and state (out of the taskbar and pager), size hints, the frame centred on the
work area, a minimise request undone, a roll-up survived, a screen shown again while the window
manager is held up, the focus after each transition, Alt+F4 ending with status 0. Then a window
destroyed or unmapped from outside ends the program with status 0 and nothing left running, and
on a 640x480 display the frame's top left corner stays on the display.

usage: window_managers.py PROGRAM
ORVEL_WM_SCREENSHOTS=DIR saves the start and a question screen under each window manager."""

import sys
import time

import desktop_setups
import x_session
from desktop_setups import Desktop
from x_session import Failure

# Openbox offers minimise to every window whatever its hints; there the screen must come back.
IGNORES_HINTS = {"openbox": {"_NET_WM_ACTION_MINIMIZE"}}

FORBIDDEN_ACTIONS = {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                     "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}

# _MOTIF_WM_HINTS bits
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x2, 0x8, 0x10
MWM_DECOR_RESIZEH, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x4, 0x20, 0x40

WM_STATE_NORMAL = desktop_setups.WM_STATE_NORMAL
# Each wait here may take up to a minute on a loaded machine; it ends as soon as what it waits
# for comes.
TIMEOUT = 60
ROLLED_UP_PAUSE = 1.5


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
    if desktop.x.client_size(window) != size:
        problems.append(f"client size {desktop.x.client_size(window)}, want {size}")
    if not hints or (hints.min_width, hints.min_height) != size \
            or (hints.max_width, hints.max_height) != size:
        problems.append("minimum and maximum size are not both the client size")
    motif = desktop.cardinals(window, "_MOTIF_WM_HINTS", desktop.atom("_MOTIF_WM_HINTS"))
    if not motif or motif[1] & (MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE) \
            or motif[2] & (MWM_DECOR_RESIZEH | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE):
        problems.append(f"Motif hints {motif} allow resize, minimise or maximise")
    x, y, width, height = desktop.frame(window)
    area = desktop.work_area()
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
    with Desktop(program, manager, timeout=TIMEOUT) as desktop:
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
        # one handler, an unmap the screen must not take for a disappearance. The window
        # manager, held up meanwhile, sees the unmap only then: a map sent before it has given
        # the window up is lost by some (icewm), and the screen with it.
        desktop.click(question, x_session.ANSWER_BUTTON)
        desktop.click_with_window_manager_held(question, x_session.NEXT_BUTTON,
                                               "the screen unmapped by \"Далі\"",
                                               lambda: not desktop.x.is_shown(question))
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
    if desktop.said:
        print("  program output:\n" + desktop.said)


def run_disappearance(program, manager, how):
    """The shown screen destroyed ("windowclose") or unmapped from outside."""
    with Desktop(program, manager, timeout=TIMEOUT) as desktop:
        start = desktop.wait_for_screen()
        desktop.xdotool(how, str(start.id))
        status = desktop.wait_for_exit(f"xdotool {how}")
        left = desktop.program_leftovers()
        print(f"{manager or 'no window manager'}, xdotool {how}: status {status}, "
              f"left running: {left or 'nothing'}")
        if status != 0 or left:
            raise Failure(f"xdotool {how} under {manager or 'no window manager'}: "
                          f"status {status}, left running {left}")


def run_small_display(program, manager):
    with Desktop(program, manager, size="640x480x24", timeout=TIMEOUT) as desktop:
        start = desktop.wait_for_screen()
        x, y, width, height = desktop.frame(start)
        print(f"{manager}, 640x480: frame {width}x{height} at {x},{y}")
        if (x, y) != (0, 0):
            raise Failure(f"on a 640x480 display the frame's top left is at {x},{y}, want 0,0")
        desktop.wait_for_focus(start, "start screen on a small display")
        desktop.press("alt+F4")
        desktop.wait_for_exit("Alt+F4")


def main():
    x_session.skip_unless_available()
    program = sys.argv[1]
    x_session.become_subreaper()
    present, missing = desktop_setups.available_managers()
    for manager in present:
        run_under(program, manager)
    for manager in (None, "openbox"):
        if manager not in missing:
            for how in ("windowclose", "windowunmap"):
                run_disappearance(program, manager, how)
    if "openbox" in present:
        run_small_display(program, "openbox")
    return x_session.not_installed(missing)


if __name__ == "__main__":
    x_session.run_test(main)
