"""Fails when a file includes a header of a layer above its own.

The layers, lowest first: platform/ (the toolkit adaptation and the random source), engine/
(Qt Core only, and the random source from platform/), screens/. pictures/ and packaging/ are
resources and desktop files beside them and include nothing of ours but their own.

    check_layers.py ROOT QTCORE_INCLUDE_DIR
"""

import os
import re
import sys

# For each folder, the headers of ours it may include: a folder name allows all of its files.
ALLOWED = {
    "platform": {"platform"},
    "engine": {"engine", "platform/random_source.h"},
    "screens": {"screens", "engine", "platform"},
    "pictures": {"pictures"},
    "packaging": {"packaging"},
}
# Tools that developers run by hand, built on their own.
SKIPPED = {"pictures/generator", "packaging/icon"}
SOURCES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def our_header(root, source, name):
    """The include's path from root when it names one of our files, else None."""
    for base in (os.path.dirname(source), root):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, root)
            if relative.split(os.sep)[0] in ALLOWED:
                return relative.replace(os.sep, "/")
    return None


def allowed(folder, header):
    return any(header == entry or header.startswith(entry + "/") for entry in ALLOWED[folder])


def violations(root, qtcore_dir):
    found = []
    for folder in sorted(ALLOWED):
        for directory, subdirs, files in os.walk(os.path.join(root, folder)):
            subdirs[:] = sorted(d for d in subdirs
                                if os.path.relpath(os.path.join(directory, d), root) not in SKIPPED)
            for file in sorted(f for f in files if f.endswith(SOURCES)):
                source = os.path.join(directory, file)
                where = os.path.relpath(source, root)
                with open(source, encoding="utf-8") as text:
                    includes = INCLUDE.findall(text.read())
                for kind, name in includes:
                    header = our_header(root, source, name) if kind == '"' else None
                    if header and not allowed(folder, header):
                        found.append(f"{where}: includes {header}, which {folder}/ may not use")
                    elif (folder == "engine" and kind == "<" and name.startswith("Q")
                          and not os.path.isfile(os.path.join(qtcore_dir, name))):
                        found.append(f"{where}: includes <{name}>, which is not Qt Core")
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
