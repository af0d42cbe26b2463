"""What a teacher receives, under Wine in a fresh prefix on its own X server with a window
manager: the portable folder of the ZIP runs as it is, its frame centred and whole on a
1920 x 1080 display at 100, 150 and 200 %; the installer installs silently for the machine with
a Start menu entry, and again over itself; the installed program, a fixed tool window centred on
the work area as Windows tells it, goes with keys alone from the start screen to the first
question, tells UI Automation its name and the question with the attempts left, shows a verdict,
closes with status 0, starts no process, writes no registry key and no file and reads no file
but its code and fonts; the silent uninstaller leaves nothing behind.

usage: packages_under_wine.py ZIP INSTALLER WINDOW_PROBE SCREENSHOT_DIR"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "system"))
import x_session  # noqa: E402  (the Linux system tests' X helpers)

ROOT = pathlib.Path(__file__).resolve().parents[2]
DISPLAY_SIZE = (1920, 1080)
CLIENT_SIZE = x_session.CLIENT_SIZE
# The attempt circles' colour: only a question screen has it.
ATTEMPT_LEFT = bytes((0, 255, 0))
# The verdict "Помилка"'s colour: before the verdict a first question has none of it.
VERDICT_WRONG = bytes((255, 0, 0))
INSTALLED = "drive_c/Program Files/ORVEL TEST"
START_MENU = "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ORVEL TEST"
# Registry keys that Wine itself writes in a program's process (see installed_walk).
WINE_OWN_KEYS = ("\\Software\\Wine\\Temporary System Parameters",
                 "\\Control\\DeviceClasses\\{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}")


FILE_CALLS = ("open", "openat", "creat", "mkdir", "mkdirat", "unlink", "unlinkat", "rmdir",
              "rename", "renameat", "renameat2", "truncate")
# What a program under Wine opens without reading data: its code, Wine's locale tables, fonts.
CODE_AND_FONTS = (".dll", ".exe", ".nls", ".ttf", ".ttc", ".otf", ".fon")


class Wine:
    """A fresh prefix, and programs run in it on one X display."""

    def __init__(self, prefix, display):
        subprocess.run([ROOT / "scripts/windows/wine_prefix.sh", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        self.prefix = pathlib.Path(prefix)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", "/root"),
            "LANG": "C.UTF-8",
            "DISPLAY": f":{display}",
            "WINEPREFIX": str(self.prefix),
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
        }

    def start(self, *argv, debug=None, cwd=None, trace=None):
        env = dict(self.env, **({"WINEDEBUG": debug} if debug else {}))
        # Under strace, what the program's process asks of the file system; Wine turns every
        # Windows file call into one of these.
        traced = ["strace", "-f", "-qq", "-o", str(trace), "-e", "trace=" + ",".join(FILE_CALLS)
                  ] if trace else []
        return subprocess.Popen([*traced, "wine", *map(str, argv)], env=env, cwd=cwd,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                errors="replace")

    def hold_session(self):
        """A program that waits for a line on its input, once Wine's session is up."""
        holder = subprocess.Popen(["wine", "cmd", "/c", "set /p line= & echo up"], env=self.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        time.sleep(3)
        return holder

    def run(self, *argv, timeout=120):
        process = self.start(*argv)
        _, errors = process.communicate(timeout=timeout)
        if process.returncode != 0:
            raise x_session.Failure(f"{argv} ended with {process.returncode}: {errors[-2000:]}")

    def settle(self):
        """Waits for Wine's server, which writes the registry to the prefix's files as it ends."""
        subprocess.run(["wineserver", "-w"], env=self.env, check=True, timeout=120)

    def registry(self):
        self.settle()
        keys = set()
        for hive in ("system.reg", "user.reg", "userdef.reg"):
            text = (self.prefix / hive).read_text(encoding="utf-8", errors="replace")
            keys |= {f"{hive}:{line}" for line in text.splitlines()
                     if line.startswith("[")}
        return keys

    def exported_registry(self):
        """Every key and value as reg export writes them, each value after its key, read within
        a running session."""
        lines = set()
        for root in ("HKLM", "HKCU"):
            path = self.prefix / f"export-{root}.reg"
            self.run("reg", "export", root, "Z:" + str(path).replace("/", "\\"), "/y")
            key = ""
            for line in path.read_text(encoding="utf-16", errors="replace").splitlines():
                key = line if line.startswith("[") else key
                lines.add(f"{root}:{line}" if line == key else f"{root}:{key}:{line}")
            path.unlink()
        return lines

    def set_log_pixels(self, dpi):
        self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                 "REG_DWORD", "/d", str(dpi), "/f")
        self.settle()

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)


def check_imports(folder, wine):
    """Every PE file of the folder imports only DLLs of the folder and Windows' own: those a
    fresh prefix has in system32, and Windows' API sets, which its loader resolves."""
    system = {p.name.lower() for p in (wine.prefix / "drive_c/windows/system32").iterdir()}
    shipped = {p.name.lower() for p in folder.rglob("*.dll")}
    for binary in [*folder.rglob("*.exe"), *folder.rglob("*.dll")]:
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", binary], check=True,
                              capture_output=True, text=True).stdout
        for line in dump.splitlines():
            if "DLL Name:" not in line:
                continue
            name = line.split("DLL Name:")[1].strip().lower()
            own = name.startswith("api-ms-win-") or (
                name in system and not name.startswith(("qt6", "lib")))
            if name not in shipped and not own:
                raise x_session.Failure(f"{binary.name} imports {name}, neither shipped nor "
                                        "Windows' own")


def check_window_as_windows_made_it(screen, window):
    """What Wine tells the X server of the Windows window: out of the taskbar, which Windows
    does for a tool window, and the program's own 32 px icon."""
    from Xlib import Xatom

    state = window.get_full_property(screen.display.intern_atom("_NET_WM_STATE"), Xatom.ATOM)
    skip = screen.display.intern_atom("_NET_WM_STATE_SKIP_TASKBAR")
    if state is None or skip not in state.value:
        raise x_session.Failure("the window would have a taskbar button")
    icon = window.get_full_property(screen.display.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    want = subprocess.run(["convert", ROOT / "packaging/orvel-test-32.png", "-depth", "8",
                           "rgba:-"], check=True, capture_output=True).stdout
    argb = [int.from_bytes(bytes((want[i + 3], want[i], want[i + 1], want[i + 2])), "big")
            for i in range(0, len(want), 4)]
    values, found = list(icon.value) if icon else [], False
    while len(values) >= 2 and not found:
        width, height = values[:2]
        found = (width, height) == (32, 32) and [v & 0xFFFFFFFF for v in values[2:2 + 1024]] == argb
        values = values[2 + width * height:]
    if not found:
        raise x_session.Failure("the window does not carry the program's 32 px icon")


def check_resources(program):
    """A window program, which Windows starts without a console; the program's icon, every size
    of it, and its version, as Explorer reads them."""
    data = program.read_bytes()
    # The PE header's place, then its optional header's Subsystem field.
    header = int.from_bytes(data[0x3C:0x40], "little")
    subsystem = int.from_bytes(data[header + 24 + 68:header + 24 + 70], "little")
    if subsystem != 2:  # IMAGE_SUBSYSTEM_WINDOWS_GUI; a console program is 3
        raise x_session.Failure(f"{program.name} is no window program (subsystem {subsystem})")
    icon = (ROOT / "packaging/windows/orvel-test.ico").read_bytes()
    for entry in range(int.from_bytes(icon[4:6], "little")):
        header = icon[6 + 16 * entry:6 + 16 * (entry + 1)]
        size, offset = (int.from_bytes(header[8:12], "little"),
                        int.from_bytes(header[12:16], "little"))
        if icon[offset:offset + size] not in data:
            raise x_session.Failure(f"{program.name} lacks image {entry + 1} of the icon")
    version = re.search(r"project\(orvel-test VERSION (\S+)",
                        (ROOT / "CMakeLists.txt").read_text()).group(1)
    for name, value in (("ProductName", "ORVEL TEST"), ("FileVersion", version)):
        if version_string(data, name) != value:
            raise x_session.Failure(f"{program.name} has no {name} {value}")


def version_string(data, name):
    """A value of the version resource's string table: its key, padding, then the value, all
    UTF-16."""
    at = data.find(f"{name}\0".encode("utf-16-le"))
    if at < 0:
        return None
    at += 2 * (len(name) + 1)
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def pixels_of_colour(display, window, colour):
    """How many of the window's pixels have that RGB colour."""
    raw = subprocess.run(["import", "-display", f":{display}", "-window", str(window.id),
                          "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return sum(1 for i in range(0, len(raw) - 2, 3) if raw[i:i + 3] == colour)


def screenshot(display, path):
    subprocess.run(["import", "-display", f":{display}", "-window", "root", path], check=True)


def frame_on_display(screen, window):
    """The window's frame as (left, top, width, height) on the display: Wine draws the frame of
    a Windows window inside its X window."""
    geometry = window.get_geometry()
    corner = window.translate_coords(screen.root, 0, 0)
    return -corner.x, -corner.y, geometry.width, geometry.height


def check_centred_and_whole(screen, window, where):
    left, top, width, height = frame_on_display(screen, window)
    if left < 0 or top < 0 or left + width > DISPLAY_SIZE[0] or top + height > DISPLAY_SIZE[1]:
        raise x_session.Failure(f"{where}: the frame {width}x{height}+{left}+{top} is not whole "
                                "on the display")
    # No taskbar under Wine here: the work area is the whole display. Before the first show Qt
    # knows the caption of Wine's frame but not its 4 px borders, so the frame sits 2 px low;
    # a client area centred instead would be 10 px off.
    centre = (left + width / 2, top + height / 2)
    if max(abs(centre[0] - DISPLAY_SIZE[0] / 2), abs(centre[1] - DISPLAY_SIZE[1] / 2)) > 4:
        raise x_session.Failure(f"{where}: the frame {width}x{height}+{left}+{top} is not centred")
    return width, height


def focus(display, window):
    # A key pressed within the double-click interval of the last one before a screen appeared is
    # taken for a double press and dropped; Windows' interval is 500 ms.
    time.sleep(0.6)
    for command in ("windowactivate", "windowfocus"):
        subprocess.run(["xdotool", command, "--sync", str(window.id)], check=True,
                       env={**os.environ, "DISPLAY": f":{display}"}, timeout=30)


def press(display, key):
    subprocess.run(["xdotool", "key", key], check=True,
                   env={**os.environ, "DISPLAY": f":{display}"})


def end(process, timeout=30):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise x_session.Failure("the program did not end")


def portable_at_scales(wine, screen, display, folder):
    """The ZIP's folder runs as it is, at each scaling; the frame grows with it and stays whole
    and centred."""
    sizes = {}
    for dpi, scale in ((96, 1), (144, 1.5), (192, 2)):
        wine.set_log_pixels(dpi)
        program = wine.start(folder / "orvel-test.exe", cwd=folder)
        try:
            window = screen.wait_for_window(x_session.CAPTION, 60)
            time.sleep(1)  # placed as it is shown; let the last move land
            sizes[scale] = check_centred_and_whole(screen, window, f"{dpi} dpi")
            width, height = sizes[scale]
            if width < CLIENT_SIZE[0] * scale or height < CLIENT_SIZE[1] * scale:
                raise x_session.Failure(f"{dpi} dpi: a frame of {width}x{height} does not hold "
                                        f"the client area at {scale} times")
            focus(display, window)
            press(display, "alt+F4")
            if (status := end(program)) != 0:
                raise x_session.Failure(f"{dpi} dpi: exit status {status}")
        finally:
            if program.poll() is None:
                program.kill()
    wine.set_log_pixels(96)


def started_by_program(trace):
    """The processes that the program's own process started, from Wine's +pid,+process trace,
    in which the launcher's start of the program comes first."""
    calls = [line.split(":", 2) for line in trace.splitlines() if "CreateProcessInternalW" in line]
    program = next((rest.rsplit("pid ", 1)[1].split()[0] for _, _, rest in calls
                    if "started process pid" in rest), None)
    if program is None:
        raise x_session.Failure("Wine's trace shows no start of the program")
    return [rest for pid, _, rest in calls if pid == program]


def file_use(trace, prefix, folder):
    """From strace's log: what was written, made, renamed or removed anywhere, and the files
    of the Windows side (the prefix, the program's folder) that were opened other than code and
    fonts."""
    written, read = [], set()
    for line in pathlib.Path(trace).read_text(errors="replace").splitlines():
        match = re.match(r"\d+\s+(\w+)\((.*)", line)
        if not match or match[1] not in FILE_CALLS or "= -1" in match[2]:
            continue
        call, rest = match.groups()
        path = rest.split('"')[1] if '"' in rest else ""
        if call.startswith(("open", "creat")) and not re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC",
                                                                rest) and call != "creat":
            inside = path.startswith((str(prefix), str(folder)))
            # Wine's loader looks for a server of the prefix's own.
            if (inside and not os.path.isdir(path) and not path.lower().endswith(CODE_AND_FONTS)
                    and path != f"{prefix}/wineserver"):
                read.add(path)
            continue
        # Thread names go to /proc, terminals to /dev.
        if not path.startswith(("/proc/", "/dev/")):
            written.append(line)
    return written, sorted(read)


def ask_windows(wine, probe):
    """What Windows tells another process of the shown window (window_probe): its styles,
    frame and work area, and what UI Automation gives a screen reader, its name and full
    description (the last line, which runs to the end)."""
    out = subprocess.run(["wine", str(probe)], env=wine.env, capture_output=True, timeout=60,
                         text=True, errors="replace")
    if out.returncode != 0:
        raise x_session.Failure(f"the window probe learnt nothing: {out.stderr[-500:]}")
    head, _, description = out.stdout.partition("FullDescription=")
    answers = dict(line.split("=", 1) for line in head.splitlines() if "=" in line)
    answers["FullDescription"] = description.rstrip("\n").split("\n")
    return answers


def check_frame_as_windows_has_it(answers):
    """Windows' own means: a tool window (no taskbar button) with a caption and a close box
    only, a fixed frame, centred on the work area."""
    style = set(answers["Style"].split())
    if style != {"tool", "caption", "close"} or answers["Resizable"] != "no":
        raise x_session.Failure(f"the frame's styles are {sorted(style)}, resizable "
                                f"{answers['Resizable']}")
    left, top, right, bottom = map(int, answers["Frame"].split(","))
    area = list(map(int, answers["WorkArea"].split(",")))
    offsets = ((left + right) - (area[0] + area[2]), (top + bottom) - (area[1] + area[3]))
    # In half pixels; the same 2 px of Wine's borders as on the X side.
    if max(map(abs, offsets)) > 8:
        raise x_session.Failure(f"the frame {answers['Frame']} is not centred on the work area "
                                f"{answers['WorkArea']}")


def installed_walk(wine, screen, display, shots, probe):
    """Start screen, block screen, first question with keys alone; closed with its close box's
    key; status 0, no process started, no registry key or file written, no file read."""
    # Wine's session (services, the desktop, the display's keys) is started by its first
    # program; another one holds it, so that the trace and the registry show only the program's
    # own doing.
    session = wine.hold_session()
    before = wine.exported_registry()
    trace = wine.prefix.parent / "files.trace"
    program = wine.start(r"C:\Program Files\ORVEL TEST\orvel-test.exe", debug="+pid,+process",
                         trace=trace)
    try:
        start = screen.wait_for_window(x_session.CAPTION, 60)
        check_centred_and_whole(screen, start, "start screen")
        check_window_as_windows_made_it(screen, start)
        # A screen reader's first request switches Qt's UI Automation on.
        answers = ask_windows(wine, probe)
        check_frame_as_windows_has_it(answers)
        if answers["Name"] != x_session.CAPTION:
            raise x_session.Failure(f"UI Automation names the window {answers['Name']!r}")
        screenshot(display, shots / "start.png")
        focus(display, start)
        press(display, "Return")  # "Розпочати тест", the default button
        block = screen.wait_for_window(x_session.CAPTION, 30, exclude=[start])
        screenshot(display, shots / "block.png")
        focus(display, block)
        press(display, "space")  # "Продовжити  тест", which has the focus
        question = screen.wait_for_window(x_session.CAPTION, 30, exclude=[block])
        focus(display, question)
        time.sleep(0.5)
        screenshot(display, shots / "first_question.png")
        # Five circles of 375 twips, 25 px across: some 2,400 pixels.
        if pixels_of_colour(display, question, ATTEMPT_LEFT) < 1500:
            raise x_session.Failure("the third screen shows no attempt circles: no question")
        # The question and the attempts reach a screen reader as news once the screen is
        # active, not as the window's description; Wine's UI Automation shows no such events.
        # Nothing ticked: "Помилка" appears, and goes to Qt's UI Automation bridge as news.
        focus(display, question)
        press(display, "Return")
        time.sleep(1)
        screenshot(display, shots / "verdict.png")
        if pixels_of_colour(display, question, VERDICT_WRONG) < 50:
            raise x_session.Failure("no verdict on the question screen")
        if ask_windows(wine, probe)["Name"] != x_session.CAPTION:
            raise x_session.Failure("UI Automation lost the window after the verdict")
        focus(display, question)
        press(display, "alt+F4")
        status = end(program)
        # Wine keeps the X server's mouse settings there itself; no Windows has that key. Wine
        # 10's display driver writes its monitor's device interface anew in a window's process
        # (the same values, in other letter case), where Windows keeps it in the machine's part
        # of the registry, which a pupil's program cannot write.
        written = {line for line in wine.exported_registry() ^ before
                   if not any(key in line for key in WINE_OWN_KEYS)}
    finally:
        if program.poll() is None:
            program.kill()
        session.communicate(input="\n", timeout=60)
    if status != 0:
        raise x_session.Failure(f"exit status {status}, want 0")
    started = started_by_program(program.stderr.read())
    if started:
        raise x_session.Failure(f"the program started a process: {started[:3]}")
    if written:
        raise x_session.Failure(f"the program wrote registry keys: {sorted(written)[:5]}")
    files_written, files_read = file_use(trace, wine.prefix, wine.prefix / INSTALLED)
    if files_written:
        raise x_session.Failure(f"the program wrote to the file system: {files_written[:5]}")
    if files_read:
        raise x_session.Failure(f"the program read files: {files_read[:5]}")


def main():
    x_session.skip_unless_available("openbox", "wine", "wineserver", "import", "convert",
                                    "strace", "x86_64-w64-mingw32-objdump")
    archive, installer, probe, shots = map(pathlib.Path, sys.argv[1:5])
    for package in (archive, installer):
        if not package.is_file():
            raise x_session.Failure(f"no {package}: run cpack in the build folder first")
    shots.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="orvel-wine-") as root:
        root = pathlib.Path(root)
        server, display = x_session.start_xvfb(f"{DISPLAY_SIZE[0]}x{DISPLAY_SIZE[1]}x24")
        manager = screen = wine = None
        try:
            env = {**os.environ, "DISPLAY": f":{display}"}
            manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            screen = x_session.Screen(display)
            screen.wait_for_window_manager(manager, 30)
            wine = Wine(root / "prefix", display)

            with zipfile.ZipFile(archive) as packed:
                packed.extractall(root / "usb-stick")
            (folder,) = (root / "usb-stick").iterdir()
            check_imports(folder, wine)
            check_resources(folder / "orvel-test.exe")
            portable_at_scales(wine, screen, display, folder)

            before = wine.registry()
            wine.run(installer, "/S")
            wine.settle()
            for path in (f"{INSTALLED}/orvel-test.exe", f"{INSTALLED}/platforms/qwindows.dll",
                         f"{INSTALLED}/licenses/Qt/SOURCE.txt",
                         f"{START_MENU}/ORVEL TEST.lnk"):
                if not (wine.prefix / path).is_file():
                    raise x_session.Failure(f"the installer left no {path}")
            if not any("Uninstall\\\\ORVEL TEST" in key for key in wine.registry() - before):
                raise x_session.Failure("the installer registered no uninstaller")

            # School IT installs a new version over the old one: the old one is uninstalled
            # first, silently too.
            wine.run(installer, "/S")
            wine.settle()
            if not (wine.prefix / INSTALLED / "orvel-test.exe").is_file():
                raise x_session.Failure("installed again, the program is gone")

            installed_walk(wine, screen, display, shots, probe)

            wine.run(r"C:\Program Files\ORVEL TEST\Uninstall.exe", "/S")
            # The uninstaller goes on from a copy of itself; Wine's server ends after it.
            wine.settle()
            for path in (INSTALLED, START_MENU):
                if (wine.prefix / path).exists():
                    raise x_session.Failure(f"the uninstaller left {path}")
            left = [key for key in wine.registry() - before if "ORVEL" in key.upper()]
            if left:
                raise x_session.Failure(f"the uninstaller left registry keys: {left}")
        finally:
            if wine:
                wine.stop()
            if screen:
                screen.close()
            for process in (manager, server):
                x_session.end_process(process)


if __name__ == "__main__":
    x_session.run_test(main)
