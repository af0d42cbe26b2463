"""The keyboard comes back to the test after another window pops up and closes, under each
window manager: a message window (xmessage) opens over the start screen and closes; the focus
must go back to the screen, and a key pressed then (Enter on "Розпочати тест") must reach it.

usage: focus_after_popup.py PROGRAM"""

import subprocess
import sys

import desktop_setups
import x_session
from desktop_setups import Desktop, Failure

POPUP = "orvel-popup"


def popup_window(desktop):
    shown = desktop.x.shown_windows(POPUP)
    return shown[0] if len(shown) == 1 else None


def run_under(program, manager):
    with Desktop(program, manager) as desktop:
        start = desktop.wait_for_screen()
        desktop.wait_for_focus(start, "start screen")
        popup = subprocess.Popen(["xmessage", "-title", POPUP, "-name", POPUP, "A message"],
                                 env=desktop.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        window = desktop.wait("the message window", lambda: popup_window(desktop))
        # Some window managers leave the focus where it was; the pupil clicks the message.
        if not desktop.focused(window):
            desktop.xdotool("windowactivate", "--sync", str(window.id))
        desktop.wait_for_focus(window, "message window")
        popup.terminate()
        popup.wait(timeout=desktop_setups.TIMEOUT)
        try:
            desktop.wait_for_focus(start, "start screen after the message closed")
        except Failure as failure:
            raise Failure(f"{manager}: {failure}; the focus is on {desktop.focus_name()}")
        print(f"{manager}: the message took the focus; closed, the focus went back to the "
              f"start screen")
        desktop.press("Return")
        block = desktop.wait_for_screen(start)
        print(f"{manager}: Enter then reached the test: block screen shown")
        desktop.close_by_close_box(block)
    desktop.check_said_nothing(manager)


def main():
    x_session.skip_unless_available("xmessage")
    program = sys.argv[1]
    x_session.become_subreaper()
    present, missing = desktop_setups.available_managers()
    for manager in present:
        run_under(program, manager)
    return x_session.not_installed(missing)


if __name__ == "__main__":
    x_session.run_test(main)
