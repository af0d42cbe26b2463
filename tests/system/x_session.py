"""What every system test shares: the real program on its own X server in a private
environment, started, ended and reported one way, and the test's ending: PASS, SKIP (77, as
ctest takes it) or FAIL. A short session runs start, "Розпочати тест" and the close that a
window manager sends."""

import contextlib
import ctypes
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests

CAPTION = "ORVEL TEST"
CLIENT_SIZE = (861, 508)
TWIPS_PER_PIXEL = 15
# The buttons the tests press, where the screens have them: left, top, width, height in twips.
START_BUTTON = (2880, 5160, 6255, 735)  # Start's "Розпочати тест"
BLOCK_BUTTON = (3360, 5280, 6255, 735)  # "Продовжити  тест"
ANSWER_BUTTON = (600, 6720, 4095, 735)  # "Відповісти"
NEXT_BUTTON = (7440, 6720, 4095, 735)  # "Далі"


class Failure(Exception):
    pass


def run_test(main):
    """Runs a system test's main and ends the test: FAIL on a Failure it raises, SKIP when it
    returns why some of it could not run here, else PASS. Ended from outside (ctest's time
    limit), it still ends what it started."""
    def ended(signal_number, frame):
        raise Failure(f"ended by signal {signal_number}")

    signal.signal(signal.SIGTERM, ended)
    try:
        unavailable = main()
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
    if unavailable:
        skip(unavailable)
    print("PASS")


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIP)


def not_installed(names):
    """Why a test skipped what needs those programs, or None when there are none."""
    return f"not installed: {', '.join(names)}" if names else None


def skip_unless_available(*programs):
    """Leaves with SKIP when a tool the test needs is not installed."""
    missing = [p for p in ("Xvfb", "xdotool") + programs if shutil.which(p) is None]
    if importlib.util.find_spec("Xlib") is None:
        missing.append("python3-xlib")
    if missing:
        skip(not_installed(missing))


def become_subreaper():
    """Orphans of the program become our children, so a stray helper process is seen."""
    PR_SET_CHILD_SUBREAPER = 36
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def parents():
    """Each process's parent, zombies included, from /proc."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                found[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
    return found


def living_children():
    """Our child processes, zombies included."""
    me = os.getpid()
    return [pid for pid, parent in parents().items() if parent == me]


def descendants(pid):
    """The processes below pid."""
    known = parents()
    found, pending = [], [pid]
    while pending:
        above = pending.pop()
        below = [child for child, parent in known.items() if parent == above]
        found += below
        pending += below
    return found


def reap_leftovers():
    """Names, kills and reaps whatever the program left behind; returns their ids. A zombie has
    ended already: it only lost its parent (such as the sanitizer's symbolizer when the program
    exits)."""
    left = []
    for pid in living_children():
        try:
            with open(f"/proc/{pid}/stat") as stat:
                text = stat.read()
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                command = cmdline.read().replace(b"\0", b" ").decode(errors="replace")
            name = text[text.index("(") + 1:text.rindex(")")]
            state = text.rsplit(")", 1)[1].split()[0]
            if state != "Z":
                left.append(pid)
                print(f"left behind: pid {pid} ({name}, state {state}): {command}")
                os.kill(pid, 9)
            os.waitpid(pid, 0)
        except OSError:
            pass
    return left


def check_nothing_left():
    """Failure when anything but a zombie is still running below us."""
    left = reap_leftovers()
    if left:
        raise Failure(f"{len(left)} process(es) left behind")


def end_own_children():
    """Ends and reaps what a bus started by itself (the accessibility bus, its registry), which
    is ours to end; returns their ids."""
    ended = []
    for pid in living_children():
        try:
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
        except OSError:
            pass
        ended.append(pid)
    return ended


def wait_until(what, found, timeout):
    """Asks found() every 0.1 s until it gives something true, and returns that."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = found()
        if value:
            return value
        time.sleep(0.1)
    raise Failure(f"{what}: not within {timeout} s")


def end_process(process, timeout=10):
    """Ends a helper: asked first, killed when it does not end within timeout s."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_xvfb(size="1280x1024x24", arguments=()):
    """Starts Xvfb on a free display and returns (process, display number).

    ORVEL_TEST_DISPLAYS="80-83" limits the choice to those numbers (shared machines where
    display numbers are handed out); otherwise the server picks the first free one."""
    wanted = os.environ.get("ORVEL_TEST_DISPLAYS")
    if wanted:
        first, _, last = wanted.partition("-")
        candidates = [f":{n}" for n in range(int(first), int(last or first) + 1)]
    else:
        candidates = [None]
    for display in candidates:
        read_end, write_end = os.pipe()
        argv = ["Xvfb"] + ([display] if display else [])
        # -noreset: otherwise the server starts over whenever its last client leaves, and a
        # client connecting meanwhile (the next helper) is turned away; it would also drop the
        # monitors that xrandr defined.
        argv += ["-displayfd", str(write_end), "-noreset", "-screen", "0", size,
                 "-nolisten", "tcp", *arguments]
        server = subprocess.Popen(argv, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            number = ready.readline().strip()  # written once the server accepts clients
        if number:
            return server, int(number)
        server.wait()
    raise Failure(f"Xvfb did not start on any of {candidates}")


def private_environment(root, display=None, changes=None):
    """A clean environment whose home and XDG folders lie in root, so that whatever the
    program or its libraries write there can be seen; DISPLAY names the X display given, if
    any. changes go over it, a variable given as None left out."""
    home = os.path.join(root, "home")
    folders = {
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
        "XDG_RUNTIME_DIR": os.path.join(root, "runtime"),
    }
    for path in folders.values():
        os.makedirs(path, mode=0o700, exist_ok=True)
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "LANG": "C.UTF-8",
        **folders,
    }
    if display is not None:
        env["DISPLAY"] = f":{display}"
    # The sanitizer build's settings reach the program; the tests add their own.
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"):
        if name in os.environ:
            env[name] = os.environ[name]
    for name, value in (changes or {}).items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


class Program(subprocess.Popen):
    """The program (or a command that runs it) started in root, its output appended to a file
    there."""

    def __init__(self, argv, env, root, output_name="output.txt"):
        self.output_path = os.path.join(root, output_name)
        with open(self.output_path, "ab") as output:
            super().__init__(argv, env=env, cwd=root, stdin=subprocess.DEVNULL, stdout=output,
                             stderr=output)

    def output(self):
        """All it has said on standard output and error so far."""
        with open(self.output_path, errors="replace") as text:
            return text.read()

    def ended(self, timeout, why):
        """Its exit status once it ends; Failure when it has not within timeout s of why."""
        try:
            return self.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout} s of {why}")

    def says(self, found, timeout):
        """True once found(its output) holds; False when it ends or timeout s pass first."""
        deadline = time.monotonic() + timeout
        while not found(self.output()):
            if self.poll() is not None or time.monotonic() > deadline:
                return False
            time.sleep(0.05)
        return True

    def stop(self):
        """Ends it where it still runs; returns its output."""
        if self.poll() is None:
            self.kill()
            self.wait()
        return self.output()


class Screen:
    """The X side of the program's windows."""

    def __init__(self, display):
        from Xlib import X
        import Xlib.display

        self.X = X
        self.display = Xlib.display.Display(f":{display}")
        self.root = self.display.screen().root
        self.utf8 = self.display.intern_atom("UTF8_STRING")
        self.net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self.closed = False

    def close(self):
        """Ends the connection, unless it has been ended already."""
        if not self.closed:
            self.closed = True
            self.display.close()

    def caption(self, window):
        prop = window.get_full_property(self.net_wm_name, self.utf8)
        if prop is not None:
            value = prop.value
            return value.decode() if isinstance(value, bytes) else value
        name = window.get_wm_name()
        return name.decode() if isinstance(name, bytes) else name

    def shown_windows(self, caption):
        """Viewable windows with that caption: top-level ones, or inside the frames of a window
        manager."""
        found, pending = [], [self.root]
        while pending:
            window = pending.pop()
            try:
                children = window.query_tree().children
            except Exception:  # a window may go away while we look at it
                continue
            for child in children:
                try:
                    if (child.get_attributes().map_state == self.X.IsViewable
                            and self.caption(child) == caption):
                        found.append(child)
                        continue
                except Exception:
                    continue
                pending.append(child)
        return found

    def wait_for_window_manager(self, manager, timeout):
        """Returns once the window manager process manager has taken over the screen."""
        from Xlib import Xatom

        check = self.display.intern_atom("_NET_SUPPORTING_WM_CHECK")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.root.get_full_property(check, Xatom.WINDOW):
                return
            if manager.poll() is not None:
                raise Failure(f"the window manager ended with status {manager.returncode}")
            time.sleep(0.05)
        raise Failure("the window manager did not take over the screen")

    def wait_for_window(self, caption, timeout, exclude=()):
        deadline = time.monotonic() + timeout
        excluded = {w.id for w in exclude}
        while time.monotonic() < deadline:
            shown = [w for w in self.shown_windows(caption) if w.id not in excluded]
            if len(shown) == 1 and all(not self.is_shown(w) for w in exclude):
                return shown[0]
            time.sleep(0.05)
        raise Failure(f'no single window "{caption}" shown within {timeout} s'
                      + (" (other than the previous one)" if exclude else ""))

    def is_shown(self, window):
        try:
            return window.get_attributes().map_state == self.X.IsViewable
        except Exception:
            return False

    def client_size(self, window):
        geometry = window.get_geometry()
        return geometry.width, geometry.height

    def send_delete_window(self, window):
        """What a window manager sends when the pupil presses the close button."""
        from Xlib.protocol import event

        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        message = event.ClientMessage(window=window, client_type=protocols,
                                      data=(32, [delete, self.X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=self.X.NoEventMask)
        self.display.sync()


def button_centre(twips_rect):
    left, top, width, height = twips_rect
    return ((left + width // 2) // TWIPS_PER_PIXEL, (top + height // 2) // TWIPS_PER_PIXEL)


@contextlib.contextmanager
def program_on_x(program_argv, changes=None, timeout=60, root=None):
    """The program on its own Xvfb, in a private environment in root (a fresh folder, removed
    after, when None) that changes go over: yields (screen, program, environment, X server).
    The program is then ended where it still runs, and the X server; Failure when a process
    is left behind."""
    become_subreaper()
    own_root = root is None
    root = tempfile.mkdtemp(prefix="orvel-session-") if own_root else root
    server, display = start_xvfb()
    program = screen = None
    try:
        env = private_environment(root, display, changes)
        program = Program(program_argv, env, root)
        screen = Screen(display)
        yield screen, program, env, server
    finally:
        if screen:
            screen.close()
        if program:
            program.stop()
        end_process(server, timeout)
        left = reap_leftovers()
        if own_root:
            shutil.rmtree(root, ignore_errors=True)
    if left:
        raise Failure(f"{len(left)} process(es) left behind")


def run_short_session(program_argv, extra_env=None, timeout=60, root=None):
    """Runs the program through start, "Розпочати тест" and close on its own Xvfb, with its
    home and working folder in root (a fresh temporary folder, removed after, when None).

    Prints the program's output, when there is any, and returns (exit status, that output).
    Raises Failure when the windows do not behave, the program does not end, or a process is
    left behind."""
    with program_on_x(program_argv, extra_env, timeout, root) as (screen, program, env, _):
        try:
            status = _drive(screen, program, env, timeout)
        finally:
            output = program.stop()
            if output:
                print("program output:\n" + output)
    return status, output


def _drive(screen, program, env, timeout):
    start = screen.wait_for_window(CAPTION, timeout)
    size = screen.client_size(start)
    if size != CLIENT_SIZE:
        raise Failure(f"start screen's client size is {size[0]}x{size[1]}, "
                      f"want {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")
    print(f"start screen shown: window {start.id:#x}, {size[0]}x{size[1]}")

    x, y = button_centre(START_BUTTON)
    subprocess.run(["xdotool", "mousemove", "--window", str(start.id), str(x), str(y),
                    "click", "1"], env=env, check=True, timeout=timeout)
    print(f'clicked "Розпочати тест" at {x},{y}')

    block = screen.wait_for_window(CAPTION, timeout, exclude=(start,))
    size = screen.client_size(block)
    if size != CLIENT_SIZE:
        raise Failure(f"block screen's client size is {size[0]}x{size[1]}")
    print(f"block screen shown: window {block.id:#x}, start screen hidden")

    screen.send_delete_window(block)
    status = program.ended(timeout, "WM_DELETE_WINDOW")
    print(f"program ended with status {status}")
    return status


@contextlib.contextmanager
def started_program(program_argv, extra_env=None, timeout=60):
    """The program on its own Xvfb, in a private environment (a variable given as None is left
    out), once its start screen is shown: yields (screen, start window, environment, process).
    The block ends the program; it must then have ended with status 0, said nothing and left
    nothing running."""
    with program_on_x(program_argv, extra_env, timeout) as (screen, program, env, _):
        yield screen, screen.wait_for_window(CAPTION, timeout), env, program
        program.ended(timeout, "the close")
        output = program.output()
    if output:
        raise Failure(f"the program said: {output!r}")
    if program.returncode != 0:
        raise Failure(f"exit status {program.returncode}, want 0")
