"""The program takes no command line: the toolkit's own options reach it from nowhere. Started
with -stylesheet (a style sheet that would recolour every label and button), -reverse (which
would mirror the screens), -platform offscreen (which would show no window) or an unknown
option, the start screen comes up pixel for pixel as it does with no arguments, the tick of the
first question's first box is on the left as without them, and the program closes with status
0. The toolkit's environment variables still work: QT_SCALE_FACTOR scales the window.

usage: ignored_arguments.py PROGRAM"""

import os
import subprocess
import sys
import tempfile
import time

import x_session

STYLE_COLOUR = (255, 0, 255)
# The first option box of the first question (pixels: left, top, width, height). Its tick's
# white square is its only white; the caption beside it differs from run to run.
FIRST_BOX = (32, 112, 473, 41)
WHITE = b"\xff\xff\xff"
# A pupil's pause before pressing on a screen just shown: past any double-click interval.
PUPIL_PAUSE = 1.0
STYLE_SHEET = ("QLabel, QPushButton { color: rgb(0, 255, 0); "
               "background-color: rgb(%d, %d, %d); }" % STYLE_COLOUR)


def settled_picture(window, area, timeout=60):
    """The pixels of that area of the window once it is painted (more than one colour) and
    three looks in a row agree: the first paint, and a repaint as the focus comes, may still be
    on their way."""
    from Xlib import X

    deadline = time.monotonic() + timeout
    looks = []
    while time.monotonic() < deadline:
        pixels = window.get_image(*area, X.ZPixmap, 0xFFFFFFFF).data
        painted = pixels.count(pixels[:4]) * 4 != len(pixels)
        looks = (looks + [pixels])[-3:] if painted else []
        if len(looks) == 3 and looks[0] == looks[1] == looks[2]:
            return pixels
        time.sleep(0.25)
    raise x_session.Failure(f"the screen did not settle within {timeout} s")


def tick_left(pixels, width):
    """The leftmost column of white in the box: where its tick is drawn."""
    columns = [(i // 4) % width for i in range(0, len(pixels), 4) if pixels[i:i + 3] == WHITE]
    return min(columns, default=None)


def count_colour(pixels, rgb):
    """How many pixels (32-bit, blue green red padding) have that colour."""
    red, green, blue = rgb
    return pixels.count(bytes((blue, green, red))) if pixels else 0


def press(screen, window, twips_rect, env):
    time.sleep(PUPIL_PAUSE)
    x, y = x_session.button_centre(twips_rect)
    subprocess.run(["xdotool", "mousemove", "--window", str(window.id), str(x), str(y),
                    "click", "1"], env=env, check=True, timeout=60)
    return screen.wait_for_window(x_session.CAPTION, 60, exclude=(window,))


def first_screens(program, arguments, extra_env=None, pictures=True):
    """Starts the program with those arguments on its own X server and returns the start
    screen's client size, its pixels and where the tick of the first question's first box is
    (None without pictures: X gives none of a window partly off the screen); then closes it as
    a window manager would."""
    with x_session.started_program([program, *arguments], extra_env) as (screen, window, env,
                                                                          process):
        size = screen.client_size(window)
        start = tick = None
        if pictures:
            start = settled_picture(window, (0, 0, *size))
            block = press(screen, window, x_session.START_BUTTON, env)
            window = press(screen, block, x_session.BLOCK_BUTTON, env)
            tick = tick_left(settled_picture(window, FIRST_BOX), FIRST_BOX[2])
        screen.send_delete_window(window)
    return size, start, tick


def main():
    x_session.skip_unless_available()
    program = sys.argv[1]
    plain_size, plain, plain_tick = first_screens(program, [])
    print(f"no arguments: {plain_size[0]}x{plain_size[1]}, first tick at x {plain_tick}")
    if plain_tick is None or plain_tick > 20:
        raise x_session.Failure(f"the plain first question's tick is not at the left: {plain_tick}")
    if count_colour(plain, STYLE_COLOUR):
        raise x_session.Failure("the plain start screen already holds the style sheet's colour")

    problems = []
    with tempfile.NamedTemporaryFile("w", suffix=".qss", delete=False) as sheet:
        sheet.write(STYLE_SHEET)
    try:
        for arguments in (["-stylesheet", sheet.name], [f"-stylesheet={sheet.name}"],
                          ["-reverse"], ["-platform", "offscreen"], ["--no-such-option"]):
            size, pixels, tick = first_screens(program, arguments)
            styled = count_colour(pixels, STYLE_COLOUR)
            same = size == plain_size and pixels == plain
            print(f"{' '.join(arguments)}: {size[0]}x{size[1]}, start screen "
                  f"{'the same' if same else 'different'}, {styled} pixels in the style "
                  f"sheet's colour; first tick at x {tick}")
            if not same:
                problems.append(f"{' '.join(arguments)} changed the start screen")
            if tick != plain_tick:
                problems.append(f"{' '.join(arguments)} moved the first question's tick")
    finally:
        os.unlink(sheet.name)

    size, _, _ = first_screens(program, [], {"QT_SCALE_FACTOR": "1.5"}, pictures=False)
    print(f"QT_SCALE_FACTOR=1.5: {size[0]}x{size[1]}")
    want = (round(plain_size[0] * 1.5), round(plain_size[1] * 1.5))
    if any(abs(got - wanted) > 1 for got, wanted in zip(size, want)):
        problems.append(f"QT_SCALE_FACTOR=1.5 gave {size[0]}x{size[1]}, want about "
                        f"{want[0]}x{want[1]}")
    if problems:
        raise x_session.Failure("; ".join(problems))


if __name__ == "__main__":
    x_session.run_test(main)
