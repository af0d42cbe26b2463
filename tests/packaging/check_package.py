"""The Debian package is clean by lintian's measure, but for the copyright file (the licence is
not decided yet): it is made afresh in a private folder from the build, and every error and
warning lintian reports other than that one fails the test.

usage: check_package.py CPACK_CONFIG"""

import glob
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
ACCEPTED = {"no-copyright-file"}


def main():
    config = sys.argv[1]
    missing = [tool for tool in ("lintian", "dpkg-shlibdeps") if shutil.which(tool) is None]
    if missing:
        print(f"SKIP: not installed: {', '.join(missing)}")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory(prefix="orvel-package-") as folder:
        subprocess.run(["cpack", "--config", config, "-G", "DEB", "-B", folder], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        packages = glob.glob(f"{folder}/*.deb")
        if len(packages) != 1:
            print(f"FAIL: cpack made {packages}")
            sys.exit(1)
        report = subprocess.run(["lintian", "--tag-display-limit", "0", packages[0]],
                                capture_output=True, text=True, timeout=120)
    print(report.stdout + report.stderr)
    # "E: orvel-test: no-copyright-file" and the like
    tags = [line.split()[2] for line in report.stdout.splitlines()
            if line[:2] in ("E:", "W:") and len(line.split()) > 2]
    unexpected = [tag for tag in tags if tag not in ACCEPTED]
    if unexpected:
        print(f"FAIL: lintian reports {', '.join(unexpected)}")
        sys.exit(1)
    print(f"PASS (accepted: {', '.join(sorted(set(tags))) or 'nothing'})")


if __name__ == "__main__":
    main()
