"""The program takes no command line: the toolkit's own options reach it from nowhere. Started
with -stylesheet (a style sheet that would recolour every label and button), -reverse (which
would mirror the screen), -platform offscreen (which would show no window) or an unknown option,
the start screen comes up pixel for pixel as it does with no arguments, and closes with status
0. The toolkit's environment variables still work: QT_SCALE_FACTOR scales the window.

usage: ignored_arguments.py PROGRAM"""

import os
import subprocess
import sys
import tempfile
import time

import x_session

STYLE_COLOUR = (255, 0, 255)
STYLE_SHEET = ("QLabel, QPushButton { color: rgb(0, 255, 0); "
               "background-color: rgb(%d, %d, %d); }" % STYLE_COLOUR)


def settled_picture(screen, window, timeout=30):
    """The window's pixels once two looks in a row agree (the first paint may still be on
    its way)."""
    from Xlib import X

    width, height = screen.client_size(window)
    deadline = time.monotonic() + timeout
    previous = None
    while time.monotonic() < deadline:
        pixels = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        if pixels == previous:
            return pixels
        previous = pixels
        time.sleep(0.2)
    raise x_session.Failure(f"the start screen did not settle within {timeout} s")


def count_colour(pixels, rgb):
    """How many pixels (32-bit, blue green red padding) have that colour."""
    red, green, blue = rgb
    return pixels.count(bytes((blue, green, red))) if pixels else 0


def start_screen(program, arguments, extra_env=None, picture=True):
    """Starts the program with those arguments on its own X server, returns the start screen's
    client size and pixels (None without picture: X gives none of a window partly off the
    screen), and closes it as a window manager would; the program must end with status 0 and
    leave nothing running."""
    x_session.become_subreaper()
    server, display = x_session.start_xvfb()
    process = None
    try:
        with tempfile.TemporaryDirectory(prefix="orvel-arguments-") as root:
            env = x_session.private_environment(root, display)
            env.update(extra_env or {})
            process = subprocess.Popen([program, *arguments], env=env, cwd=root,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT)
            screen = x_session.Screen(display)
            window = screen.wait_for_window(x_session.CAPTION, 30)
            size = screen.client_size(window)
            pixels = settled_picture(screen, window) if picture else None
            screen.send_delete_window(window)
            screen.close()
            output, _ = process.communicate(timeout=30)
        if output:
            print(f"program output: {output.decode(errors='replace')!r}")
        if process.returncode != 0:
            raise x_session.Failure(f"{arguments}: exit status {process.returncode}, want 0")
        return size, pixels
    finally:
        if process and process.poll() is None:
            process.kill()
            process.wait()
        server.terminate()
        server.wait(timeout=30)
        if x_session._reap_leftovers():
            raise x_session.Failure(f"{arguments}: processes left behind")


def main():
    x_session.skip_unless_available()
    program = sys.argv[1]
    plain_size, plain = start_screen(program, [])
    print(f"no arguments: {plain_size[0]}x{plain_size[1]}")
    if count_colour(plain, STYLE_COLOUR):
        raise x_session.Failure("the plain start screen already holds the style sheet's colour")

    problems = []
    with tempfile.NamedTemporaryFile("w", suffix=".qss", delete=False) as sheet:
        sheet.write(STYLE_SHEET)
    try:
        for arguments in (["-stylesheet", sheet.name], [f"-stylesheet={sheet.name}"],
                          ["-reverse"], ["-platform", "offscreen"], ["--no-such-option"]):
            size, pixels = start_screen(program, arguments)
            styled = count_colour(pixels, STYLE_COLOUR)
            same = size == plain_size and pixels == plain
            print(f"{' '.join(arguments)}: {size[0]}x{size[1]}, "
                  f"{'the same pixels' if same else 'different pixels'}, "
                  f"{styled} pixels in the style sheet's colour")
            if not same:
                problems.append(f"{' '.join(arguments)} changed the start screen")
    finally:
        os.unlink(sheet.name)

    size, _ = start_screen(program, [], {"QT_SCALE_FACTOR": "1.5"}, picture=False)
    print(f"QT_SCALE_FACTOR=1.5: {size[0]}x{size[1]}")
    want = (round(plain_size[0] * 1.5), round(plain_size[1] * 1.5))
    if any(abs(got - wanted) > 1 for got, wanted in zip(size, want)):
        problems.append(f"QT_SCALE_FACTOR=1.5 gave {size[0]}x{size[1]}, want about "
                        f"{want[0]}x{want[1]}")
    if problems:
        raise x_session.Failure("; ".join(problems))
    print("PASS")


if __name__ == "__main__":
    x_session.run_test(main)
