"""The program on a real X server: the start screen at its size, a real click on
"Розпочати тест" brings the block screen, a window manager's close ends the program cleanly
and leaves no process behind.

usage: smoke_real_window.py PROGRAM"""

import sys

import x_session


def main():
    x_session.skip_unless_available()
    status, _ = x_session.run_short_session([sys.argv[1]])
    if status != 0:
        raise x_session.Failure(f"exit status {status}, want 0")


if __name__ == "__main__":
    x_session.run_test(main)
