"""Fails when a file includes a header of a layer above its own, or of a room it may not use.

The layers, lowest first: platform/ (the toolkit adaptation, in rooms), engine/ (Qt Core only,
and the random source from platform/), screens/. Within platform/: random/ and access/ stand
alone, widgets/ may tell access/ how its controls present themselves, desktop/ declares what
the process set-up and a window system do and its rooms implement that: posix/ the process
set-up on POSIX systems, x11/, windows/ and none/ (no window system of our own) a window
system each, and wayland/ Wayland's part of the start, which x11/ and none/ use. Only x11/ includes X11 or xcb headers, only posix/ and x11/ POSIX headers, only
windows/ Windows' own. pictures/ and packaging/ are resources and desktop files beside them
and include nothing of ours but their own.

    check_layers.py ROOT QTCORE_INCLUDE_DIR
"""

import os
import re
import sys

# What desktop/ declares for a window system, which each window system's room implements.
WINDOW_SYSTEM_HEADERS = ["platform/desktop/native_window.h",
                         "platform/desktop/window_system_start.h",
                         "platform/desktop/window_system_choice.h"]
# Wayland's part of the start, which the rooms of window systems that may run on Wayland use.
WAYLAND_START = "platform/desktop/wayland/wayland_start.h"
# For each room, the headers of ours it may include: a room allows all of its own files (but
# not those of the rooms inside it), a file path just that file.
PLATFORM_ROOMS = ["platform/random", "platform/access", "platform/widgets", "platform/desktop"]
ALLOWED = {
    "platform/random": {"platform/random"},
    "platform/access": {"platform/access"},
    "platform/widgets": {"platform/widgets", "platform/access"},
    "platform/desktop": {"platform/desktop"},
    "platform/desktop/posix": {"platform/desktop/posix", "platform/desktop/process_start.h"},
    "platform/desktop/wayland": {"platform/desktop/wayland", *WINDOW_SYSTEM_HEADERS},
    "platform/desktop/x11": {"platform/desktop/x11", *WINDOW_SYSTEM_HEADERS, WAYLAND_START},
    "platform/desktop/windows": {"platform/desktop/windows", *WINDOW_SYSTEM_HEADERS,
                                 "platform/desktop/process_start.h"},
    "platform/desktop/none": {"platform/desktop/none", *WINDOW_SYSTEM_HEADERS, WAYLAND_START},
    "engine": {"engine", "platform/random/random_source.h"},
    "screens": {"screens", "engine", "pictures", *PLATFORM_ROOMS},
    "pictures": {"pictures"},
    "packaging": {"packaging"},
}
# The system's own headers, each kind only in the rooms that may include it.
SYSTEM_HEADERS = [
    (re.compile(r"^(xcb/|X11/)"), ["platform/desktop/x11"]),
    (re.compile(r"^(sys/|unistd\.h$|fcntl\.h$|pwd\.h$|dlfcn\.h$|malloc\.h$)"),
     ["platform/desktop/posix", "platform/desktop/x11"]),
    (re.compile(r"^(windows\.h$|winuser\.h$|dwmapi\.h$|shellapi\.h$)", re.IGNORECASE),
     ["platform/desktop/windows"]),
]
# Tools that developers run by hand, built on their own.
SKIPPED = {"pictures/generator", "packaging/icon"}
SOURCES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def room_of(path):
    """The innermost room that holds path, or None outside every room."""
    rooms = [room for room in ALLOWED if path.startswith(room + "/")]
    return max(rooms, key=len) if rooms else None


def our_header(root, source, name):
    """The include's path from root when it names one of our files, else None."""
    for base in (os.path.dirname(source), root):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, root).replace(os.sep, "/")
            if room_of(relative):
                return relative
    return None


def system_header_rooms(name):
    """The rooms that may include the system header name, or None for any other header."""
    for pattern, rooms in SYSTEM_HEADERS:
        if pattern.match(name):
            return rooms
    return None


def allowed(folder, header):
    return header in ALLOWED[folder] or room_of(header) in ALLOWED[folder]


def violations(root, qtcore_dir):
    found = []
    for top in sorted({room.split("/")[0] for room in ALLOWED}):
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs[:] = sorted(d for d in subdirs
                                if os.path.relpath(os.path.join(directory, d), root) not in SKIPPED)
            for file in sorted(f for f in files if f.endswith(SOURCES)):
                source = os.path.join(directory, file)
                where = os.path.relpath(source, root).replace(os.sep, "/")
                folder = room_of(where)
                if folder is None:
                    found.append(f"{where}: stands in no room of {top}/")
                    continue
                with open(source, encoding="utf-8") as text:
                    includes = INCLUDE.findall(text.read())
                for kind, name in includes:
                    header = our_header(root, source, name) if kind == '"' else None
                    if header and not allowed(folder, header):
                        found.append(f"{where}: includes {header}, which {folder}/ may not use")
                    elif (folder == "engine" and kind == "<" and name.startswith("Q")
                          and not os.path.isfile(os.path.join(qtcore_dir, name))):
                        found.append(f"{where}: includes <{name}>, which is not Qt Core")
                    elif kind == "<" and (rooms := system_header_rooms(name)) is not None \
                            and folder not in rooms:
                        found.append(f"{where}: includes <{name}>, which only "
                                     + " and ".join(f"{room}/" for room in rooms) + " may use")
    return found


def main():
    root, qtcore_dir = sys.argv[1:3]
    found = violations(root, qtcore_dir)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} wrong-way include(s)")
        return 1
    print("every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
