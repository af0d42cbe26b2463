"""The metadata that software centres and menus read is valid: the AppStream metainfo (by
appstreamcli, without the network) and the menu entry (by desktop-file-validate, where it is
installed), and the metainfo names that menu entry as its launchable.

usage: check_metadata.py METAINFO DESKTOP_FILE"""

import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SKIP = 77


def run(argv):
    result = subprocess.run(argv, capture_output=True, text=True, timeout=60)
    print(f"$ {' '.join(argv)}  (status {result.returncode})\n{result.stdout}{result.stderr}")
    return result.returncode


def main():
    metainfo, desktop = sys.argv[1:3]
    if shutil.which("appstreamcli") is None:
        print("SKIP: not installed: appstream")
        sys.exit(SKIP)
    failures = []
    if run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo]) != 0:
        failures.append("appstreamcli does not accept the metainfo")
    launchables = [element.text for element in ElementTree.parse(metainfo).iter("launchable")]
    if launchables != [os.path.basename(desktop)]:
        failures.append(f"launchables {launchables}, want the menu entry alone")
    if shutil.which("desktop-file-validate"):
        if run(["desktop-file-validate", desktop]) != 0:
            failures.append("desktop-file-validate does not accept the menu entry")
    else:
        print("desktop-file-validate is not installed: the menu entry is not checked")
    if failures:
        print("FAIL: " + "; ".join(failures))
        sys.exit(1)
    print("PASS")


if __name__ == "__main__":
    main()
