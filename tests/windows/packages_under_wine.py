"""What a teacher receives, under Wine in a fresh prefix on its own X server with a window
manager: the portable folder of the ZIP carries every licence and runs as it is, its frame
centred, whole and at the largest scale that fits, up to the display's, at 96, 120, 144 and
192 dpi on 1920 x 1080 and 1366 x 768; the installer, page by page in Ukrainian, installs for the
machine into a Start menu folder of the user's choice with the entry Windows' list of programs
documents, and again silently over itself, keeping the folder; while the installed program runs,
neither the uninstaller nor the installer changes anything, and both end with status 2; the
installed program, a fixed tool window centred on the work area as Windows tells it, asks for
the keyboard on each new screen itself, goes with keys alone from the start screen to the first
question, tells UI Automation its name, shows a verdict, closes with status 0, starts no
process, writes no registry key and no file and reads no file but its code and fonts; the
uninstaller, interactive or silent, leaves nothing behind.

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
SMALL_DISPLAY_SIZE = (1366, 768)
CLIENT_SIZE = x_session.CLIENT_SIZE
# The attempt circles' colour: only a question screen has it.
ATTEMPT_LEFT = bytes((0, 255, 0))
# The verdict "Помилка"'s colour: before the verdict a first question has none of it.
VERDICT_WRONG = bytes((255, 0, 0))
INSTALLED = "drive_c/Program Files/ORVEL TEST"
INSTALLED_WINDOWS = r"C:\Program Files\ORVEL TEST"
START_MENUS = "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
START_MENU = f"{START_MENUS}/ORVEL TEST"
# A folder a teacher types on the installer's Start menu page.
CHOSEN_FOLDER = "Фізика 7 клас"
SHORTCUTS = ("ORVEL TEST.lnk", "Видалити ORVEL TEST.lnk")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ORVEL TEST"
# The status of an NSIS installer or uninstaller that its script ended.
REFUSED = 2
# window_probe's status when UI Automation gave it no answer in time.
PROBE_NO_AUTOMATION_ANSWER = 3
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
        status, errors = self.status(*argv, timeout=timeout)
        if status != 0:
            raise x_session.Failure(f"{argv} ended with {status}: {errors[-2000:]}")

    def status(self, *argv, timeout=120):
        process = self.start(*argv)
        _, errors = process.communicate(timeout=timeout)
        return process.returncode, errors

    def query(self, key):
        """A registry key's values as reg query prints them: name -> (type, data)."""
        out = subprocess.run(["wine", "reg", "query", key], env=self.env, capture_output=True,
                             text=True, errors="replace", timeout=60).stdout
        values = {}
        for line in out.splitlines():
            parts = line.strip().split(None, 2) if line.startswith("    ") else []
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2].strip() if len(parts) > 2 else "")
        return values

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


def check_resources(program, installer):
    """A window program, which Windows starts without a console; the program's icon, every size
    of it, its version and description in Ukrainian, and its manifest (Windows 10 and 11, per
    monitor DPI awareness, version 2 first, as Qt 6 sets for itself); the installer's version and
    description, as Explorer shows them."""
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
    wanted = {
        program: (("ProductName", "ORVEL TEST"), ("FileVersion", version),
                  ("FileDescription",
                   "ORVEL TEST: тест з фізики «Механічний рух. Швидкість руху»")),
        installer: (("ProductName", "ORVEL TEST"), ("ProductVersion", version),
                    ("FileVersion", version), ("FileDescription", "Встановлення ORVEL TEST")),
    }
    for binary, values in wanted.items():
        contents = binary.read_bytes()
        for name, value in values:
            if version_string(contents, name) != value:
                raise x_session.Failure(f"{binary.name} has no {name} {value!r}, but "
                                        f"{version_string(contents, name)!r}")
        # VarFileInfo's Translation: Ukrainian (0x0422), then a code page (NSIS names 1251).
        if b"\x22\x04" not in contents.split("Translation\0".encode("utf-16-le"), 1)[-1][:6]:
            raise x_session.Failure(f"{binary.name}'s version information is not Ukrainian")
    manifest = re.search(rb"<assembly.*?</assembly>", data, re.S)
    if manifest is None:
        raise x_session.Failure(f"{program.name} has no manifest")
    for needed in (rb"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", rb">PerMonitorV2, PerMonitor<",
                   rb">true/pm<"):
        if needed not in manifest.group(0):
            raise x_session.Failure(f"{program.name}'s manifest lacks {needed.decode()}")


def check_licences(folder):
    """Beside the DLLs: each one's licence, a lasting address of its source (Debian's snapshot
    archive, not the pool, which drops archived releases), and the scripts that built Qt."""
    licences = folder / "licenses"
    runtime = licences / "MinGW-w64 runtime"
    sources = (runtime / "SOURCE.txt").read_text()
    for dll in ("libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"):
        if not (folder / dll).is_file():
            raise x_session.Failure(f"no {dll} in the folder")
        said = re.search(re.escape(dll) + r": .*\n\s+(https://snapshot\.debian\.org/package/\S+/)",
                         sources)
        if said is None:
            raise x_session.Failure(f"SOURCE.txt gives no lasting source address of {dll}")
    texts = {
        "mingw-w64-copyright": ("Files: mingw-w64-libraries/winpthreads/*", "License: expat",
                                "The above copyright notice and this permission notice"),
        "gcc-mingw-w64-copyright": ("GCC RUNTIME LIBRARY EXCEPTION",),
        "GPL-3": ("GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007"),
    }
    for name, needed in texts.items():
        text = (runtime / name).read_text(errors="replace")
        missing = [n for n in needed if n not in text]
        if missing:
            raise x_session.Failure(f"{name} lacks {missing}")
    qt = (licences / "Qt/SOURCE.txt").read_text()
    if "https://snapshot.debian.org/package/qt6-base/" not in qt or "/pool/" in qt:
        raise x_session.Failure(f"Qt's SOURCE.txt gives no lasting source address: {qt}")
    for part in ("Qt/debian-copyright", "Qt/LICENSES/LGPL-3.0-only.txt", "build/qt.sh",
                 "build/licenses.sh", "build/mingw-w64-x86_64.cmake"):
        if not (licences / part).is_file():
            raise x_session.Failure(f"no licenses/{part} in the folder")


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


def check_centred_and_whole(screen, window, where, display_size=DISPLAY_SIZE):
    left, top, width, height = frame_on_display(screen, window)
    # Before the first show Qt knows the caption of Wine's frame but not its 4 px borders, so the
    # frame sits 2 or 3 px low: a frame as high as the display stands out below by them.
    if (left < 0 or top < 0 or left + width > display_size[0]
            or top + height > display_size[1] + 4 - 4 * (height < display_size[1] - 4)):
        raise x_session.Failure(f"{where}: the frame {width}x{height}+{left}+{top} is not whole "
                                "on the display")
    # No taskbar under Wine here: the work area is the whole display. Before the first show Qt
    # knows the caption of Wine's frame but not its 4 px borders, so the frame sits 2 px low;
    # a client area centred instead would be 10 px off.
    centre = (left + width / 2, top + height / 2)
    if max(abs(centre[0] - display_size[0] / 2), abs(centre[1] - display_size[1] / 2)) > 4:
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


def close_with_alt_f4(display, window, program):
    """As a pupil closes the screen: the program's exit status."""
    focus(display, window)
    press(display, "alt+F4")
    return end(program)


def portable_at_scales(wine, screen, display, folder, probe, display_size):
    """The ZIP's folder runs as it is, at each scaling: the frame whole and centred, at the
    display's scale, or, where the frame would not fit, the largest at which it does, never
    below 1."""
    for dpi in (96, 120, 144, 192):
        wine.set_log_pixels(dpi)
        program = wine.start(folder / "orvel-test.exe", cwd=folder)
        where = f"{dpi} dpi on {display_size[0]}x{display_size[1]}"
        try:
            window = screen.wait_for_window(x_session.CAPTION, 60)
            time.sleep(1)  # placed as it is shown; let the last move land
            check_centred_and_whole(screen, window, where, display_size)
            answers = ask_windows(wine, probe)
            client = tuple(map(int, answers["Client"].split(",")))
            left, top, right, bottom = map(int, answers["Frame"].split(","))
            frame = (right - left - client[0], bottom - top - client[1])
            fits = min((display_size[0] - frame[0]) / CLIENT_SIZE[0],
                       (display_size[1] - frame[1]) / CLIENT_SIZE[1])
            scale = max(1.0, min(dpi / 96, fits))
            want = (CLIENT_SIZE[0] * scale, CLIENT_SIZE[1] * scale)
            if max(abs(client[0] - want[0]), abs(client[1] - want[1])) > 2:
                raise x_session.Failure(f"{where}: the client area is {client}, want about "
                                        f"{want[0]:.0f}x{want[1]:.0f} (scale {scale:.3f}, the "
                                        f"frame's borders {frame})")
            print(f"{where}: client {client[0]}x{client[1]}, scale {client[0] / CLIENT_SIZE[0]:.3f}")
            if (status := close_with_alt_f4(display, window, program)) != 0:
                raise x_session.Failure(f"{where}: exit status {status}")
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
    description (the last line, which runs to the end). A frozen program fails; a request that
    UI Automation left unanswered while the program took its messages is asked once more, and
    what the program's threads were doing is printed."""
    for last in (False, True):
        asking = subprocess.Popen(["wine", str(probe)], env=wine.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, errors="replace")
        try:
            out, errors = asking.communicate(timeout=90)
        except subprocess.TimeoutExpired:
            threads = backtraces(wine, ("window_probe.exe", "orvel-test.exe"))
            asking.kill()
            asking.communicate()
            raise x_session.Failure("the window probe did not end within 90 s. Its threads and "
                                    f"the program's:\n{threads}")
        if asking.returncode != PROBE_NO_AUTOMATION_ANSWER:
            break
        told = (f"the window probe: {errors.strip()}. The program's threads:\n"
                f"{backtraces(wine, ('orvel-test.exe',))}")
        if last or "takes its messages" not in errors:
            raise x_session.Failure(told)
        print(f"{told}\nAsked once more.", flush=True)
    if asking.returncode != 0:
        raise x_session.Failure(f"the window probe learnt nothing (status {asking.returncode}): "
                                f"{errors[-500:]}")
    head, _, description = out.partition("FullDescription=")
    answers = dict(line.split("=", 1) for line in head.splitlines() if "=" in line)
    answers["FullDescription"] = description.rstrip("\n").split("\n")
    return answers


def backtraces(wine, executables):
    """winedbg's backtraces of every thread of the processes running those executables."""
    out = subprocess.run(["wine", "winedbg", "--command", "bt all"], env=wine.env,
                         capture_output=True, timeout=120, text=True, errors="replace").stdout
    blocks = re.split(r"(?m)^(?=Backtracing for thread)", out)
    return "".join(block for block in blocks if block.startswith("Backtracing") and any(
        f"\\{name})" in block.split("\n", 1)[0].lower() for name in executables))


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


INSTALLER_CAPTION = "Встановлення ORVEL TEST"
UNINSTALLER_CAPTION = "Видалення ORVEL TEST"


def uninstaller_in_place(*options):
    """The uninstaller run where it lies, so that its status is the caller's: _?= with the
    folder unquoted, last, as NSIS reads it (Wine joins these words with blanks)."""
    return (rf"{INSTALLED_WINDOWS}\Uninstall.exe", *options,
            *f"_?={INSTALLED_WINDOWS}".split(" "))


def on_pages(screen, display, caption, shots, steps, timeout=60):
    """Goes through a wizard's pages with keys, a screenshot of each as it shows. NSIS adds a
    page's subcaption to the caption, a blank where there is none."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                            f"^{caption}"], env={**os.environ, "DISPLAY": f":{display}"},
                           capture_output=True, text=True, timeout=timeout).stdout.split()
    if not found:
        raise x_session.Failure(f'no window "{caption}" shown')
    window = screen.display.create_resource_object("window", int(found[0]))
    for name, keys in steps:
        focus(display, window)
        time.sleep(1)
        screenshot(display, shots / f"{name}.png")
        for key in keys:
            if key.startswith("type:"):
                subprocess.run(["xdotool", "type", "--delay", "30", key[5:]], check=True,
                               env={**os.environ, "DISPLAY": f":{display}"})
            else:
                press(display, key)
        time.sleep(1.5)


def install_interactively(wine, screen, display, installer, shots):
    """Page by page, as a teacher would: the welcome, the folder, another Start menu folder
    typed, then the last page."""
    process = wine.start(installer)
    on_pages(screen, display, INSTALLER_CAPTION, shots, (
        ("installer-1-welcome", ["Return"]),
        ("installer-2-folder", ["Return"]),
        ("installer-3-start-menu", ["ctrl+a", f"type:{CHOSEN_FOLDER}"]),
        ("installer-4-start-menu-typed", ["Return"]),
        ("installer-5-finished", ["Return"]),
    ))
    if (status := end(process, 60)) != 0:
        raise x_session.Failure(f"the installer ended with status {status}")
    wine.settle()
    check_installed(wine, CHOSEN_FOLDER)


def check_installed(wine, folder):
    """The files, the shortcuts in the Start menu folder given, and the programs-list entry
    with the values Windows documents, of their types."""
    for path in (f"{INSTALLED}/orvel-test.exe", f"{INSTALLED}/platforms/qwindows.dll",
                 f"{INSTALLED}/licenses/Qt/SOURCE.txt", f"{INSTALLED}/Uninstall.exe",
                 *(f"{START_MENUS}/{folder}/{name}" for name in SHORTCUTS)):
        if not (wine.prefix / path).is_file():
            raise x_session.Failure(f"the installer left no {path}")
    others = [p.name for p in (wine.prefix / START_MENUS).iterdir()
              if p.name not in (folder, "Administrative Tools", "StartUp")]
    if others:
        raise x_session.Failure(f"the installer made other Start menu folders: {others}")
    values = wine.query(UNINSTALL_KEY)
    size = sum(f.stat().st_size for f in (wine.prefix / INSTALLED).rglob("*") if f.is_file())
    wanted = {
        "DisplayName": ("REG_SZ", "ORVEL TEST"),
        "Publisher": ("REG_SZ", "ORVEL TEST"),
        "InstallLocation": ("REG_SZ", INSTALLED_WINDOWS),
        "DisplayIcon": ("REG_SZ", rf"{INSTALLED_WINDOWS}\orvel-test.exe"),
        "UninstallString": ("REG_SZ", rf'"{INSTALLED_WINDOWS}\Uninstall.exe"'),
        "QuietUninstallString": ("REG_SZ", " ".join(f'"{p}"' if i == 0 else p for i, p in
                                                   enumerate(uninstaller_in_place("/S")))),
        "NoModify": ("REG_DWORD", "0x1"),
        "NoRepair": ("REG_DWORD", "0x1"),
    }
    wrong = {name: values.get(name) for name, value in wanted.items() if values.get(name) != value}
    if wrong:
        raise x_session.Failure(f"the programs-list entry has {wrong}")
    kind, estimated = values.get("EstimatedSize", (None, "0"))
    if kind != "REG_DWORD" or abs(int(estimated, 16) - size / 1024) > size / 1024 / 10:
        raise x_session.Failure(f"EstimatedSize is {kind} {estimated}, the folder {size} bytes")


def files_and_keys(wine):
    """What the installation is made of on disk and in the registry."""
    files = {(str(p.relative_to(wine.prefix)), p.stat().st_size)
             for p in (wine.prefix / "drive_c").rglob("*")
             if "ORVEL" in str(p) or CHOSEN_FOLDER in str(p)}
    return files, wine.query(UNINSTALL_KEY)


def refused_while_running(wine, screen, display, installer, shots):
    """With the installed program open, the uninstaller in place and the installer end with
    status 2, silently, and the uninstaller started from the list of programs says why in
    Ukrainian; nothing of the installation changes."""
    program = wine.start(rf"{INSTALLED_WINDOWS}\orvel-test.exe")
    try:
        window = screen.wait_for_window(x_session.CAPTION, 60)
        before = files_and_keys(wine)
        for what, argv in (("the uninstaller", uninstaller_in_place("/S")),
                           ("the installer", (installer, "/S"))):
            status, _ = wine.status(*argv)
            if status != REFUSED:
                raise x_session.Failure(f"{what} ended with {status} while the program ran")
        message = wine.start(rf"{INSTALLED_WINDOWS}\Uninstall.exe")
        box = screen.wait_for_window(UNINSTALLER_CAPTION, 60)
        time.sleep(1)
        screenshot(display, shots / "uninstaller-while-running.png")
        focus(display, box)
        press(display, "Escape")
        end(message, 60)
        deadline = time.monotonic() + 30
        while screen.is_shown(box) and time.monotonic() < deadline:
            time.sleep(0.2)
        time.sleep(2)  # the copy of the uninstaller that asked ends too
        after = files_and_keys(wine)
        if after != before:
            raise x_session.Failure(f"refused, they changed the installation: "
                                    f"{sorted(before[0] ^ after[0])[:5]}")
        if (status := close_with_alt_f4(display, window, program)) != 0:
            raise x_session.Failure(f"exit status {status} after the refusals")
    finally:
        if program.poll() is None:
            program.kill()


def uninstall_interactively(wine, screen, display, shots):
    """From the confirmation to the last page, as from the list of programs."""
    process = wine.start(rf"{INSTALLED_WINDOWS}\Uninstall.exe")
    end(process, 60)  # it goes on from a copy of itself
    on_pages(screen, display, UNINSTALLER_CAPTION, shots, (
        ("uninstaller-1-confirm", ["Return"]),
        ("uninstaller-2-finished", ["Return"]),
    ))
    wine.settle()


def check_nothing_left(wine, before):
    for path in (INSTALLED, START_MENU, f"{START_MENUS}/{CHOSEN_FOLDER}"):
        if (wine.prefix / path).exists():
            raise x_session.Failure(f"the uninstaller left {path}")
    left = [key for key in wine.registry() - before if "ORVEL" in key.upper()]
    if left:
        raise x_session.Failure(f"the uninstaller left registry keys: {left}")


def check_takes_keyboard(wine, probe, where):
    """What the program itself asked of Windows for a screen it showed: to be the foreground
    window, with the focus in it. Wine 8 does not pass that on to the X window manager for a
    window already mapped, so the keys are then given to it from outside."""
    # The request follows the show through the program's event queue.
    deadline = time.monotonic() + 10
    while True:
        answers = ask_windows(wine, probe)
        if answers["Foreground"] == answers["Focus"] == "yes" or time.monotonic() > deadline:
            break
        time.sleep(0.5)
    if answers["Foreground"] != "yes" or answers["Focus"] != "yes":
        raise x_session.Failure(f"{where}: Windows' foreground {answers['Foreground']}, focus "
                                f"{answers['Focus']}: the program did not ask for the keyboard")
    return answers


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
        answers = check_takes_keyboard(wine, probe, "the start screen")
        check_frame_as_windows_has_it(answers)
        if answers["Name"] != x_session.CAPTION:
            raise x_session.Failure(f"UI Automation names the window {answers['Name']!r}")
        screenshot(display, shots / "start.png")
        focus(display, start)
        press(display, "Return")  # "Розпочати тест", the default button
        block = screen.wait_for_window(x_session.CAPTION, 30, exclude=[start])
        check_takes_keyboard(wine, probe, "the block screen")
        screenshot(display, shots / "block.png")
        focus(display, block)
        press(display, "space")  # "Продовжити  тест", which has the focus
        question = screen.wait_for_window(x_session.CAPTION, 30, exclude=[block])
        check_takes_keyboard(wine, probe, "the first question")
        focus(display, question)
        time.sleep(0.5)
        screenshot(display, shots / "first_question.png")
        # Five circles of 375 twips, 25 px across: some 2,400 pixels.
        if pixels_of_colour(display, question, ATTEMPT_LEFT) < 1500:
            raise x_session.Failure("the third screen shows no attempt circles: no question")
        # The question and the attempts reach a screen reader as an announcement once the screen
        # is active, not as the window's description; Wine's UI Automation shows no such events.
        # Nothing ticked: "Помилка" appears, and goes to Qt's UI Automation bridge as an
        # announcement.
        focus(display, question)
        press(display, "Return")
        time.sleep(1)
        screenshot(display, shots / "verdict.png")
        if pixels_of_colour(display, question, VERDICT_WRONG) < 50:
            raise x_session.Failure("no verdict on the question screen")
        if ask_windows(wine, probe)["Name"] != x_session.CAPTION:
            raise x_session.Failure("UI Automation lost the window after the verdict")
        status = close_with_alt_f4(display, question, program)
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
            check_resources(folder / "orvel-test.exe", installer)
            check_licences(folder)
            portable_at_scales(wine, screen, display, folder, probe, DISPLAY_SIZE)
            # A smaller display of its own, with a window manager of its own.
            wine.stop()
            small_server, small_display = x_session.start_xvfb(
                f"{SMALL_DISPLAY_SIZE[0]}x{SMALL_DISPLAY_SIZE[1]}x24")
            small_manager = small_screen = None
            try:
                small_manager = subprocess.Popen(
                    ["openbox"], env={**os.environ, "DISPLAY": f":{small_display}"},
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                small_screen = x_session.Screen(small_display)
                small_screen.wait_for_window_manager(small_manager, 30)
                wine.env["DISPLAY"] = f":{small_display}"
                portable_at_scales(wine, small_screen, small_display, folder, probe,
                                   SMALL_DISPLAY_SIZE)
            finally:
                wine.stop()
                wine.env["DISPLAY"] = f":{display}"
                if small_screen:
                    small_screen.close()
                for process in (small_manager, small_server):
                    x_session.end_process(process)

            before = wine.registry()
            install_interactively(wine, screen, display, installer, shots)
            # School IT installs a new version over the old one: the old one is uninstalled
            # first, silently too, and the Start menu folder chosen stays.
            wine.run(installer, "/S")
            wine.settle()
            check_installed(wine, CHOSEN_FOLDER)

            refused_while_running(wine, screen, display, installer, shots)
            installed_walk(wine, screen, display, shots, probe)

            uninstall_interactively(wine, screen, display, shots)
            check_nothing_left(wine, before)

            # Silently for a whole room: in place, so that its status tells; its copy finishes.
            wine.run(installer, "/S")
            wine.settle()
            check_installed(wine, "ORVEL TEST")
            wine.run(*uninstaller_in_place("/S"))
            deadline = time.monotonic() + 60
            while (wine.prefix / INSTALLED).exists() and time.monotonic() < deadline:
                time.sleep(0.5)
            wine.settle()
            check_nothing_left(wine, before)
        finally:
            if wine:
                wine.stop()
            if screen:
                screen.close()
            for process in (manager, server):
                x_session.end_process(process)


if __name__ == "__main__":
    x_session.run_test(main)
