"""A short real session of the sanitizer build (start, "Розпочати тест", close) ends with a
LeakSanitizer check clean of the program's own leaks; the known leaks of third-party
libraries are in lsan.supp, and the ones it hid are listed.

usage: leak_check.py PROGRAM"""

import os
import sys

import x_session

REPORTS = ("ERROR: LeakSanitizer", "ERROR: AddressSanitizer", "runtime error:")


def main():
    program = sys.argv[1]
    # Without AddressSanitizer there is no leak check and the test would pass on nothing.
    with open(program, "rb") as binary:
        if b"__asan_init" not in binary.read():
            raise x_session.Failure(f"{program} is not built with AddressSanitizer")
    x_session.skip_unless_available()
    # Full stacks, so that a suppression is matched against every frame and a leak of ours
    # shows where it comes from.
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    extra = {
        "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=1"
                        ":fast_unwind_on_malloc=0",
        "LSAN_OPTIONS": os.environ.get("LSAN_OPTIONS", "") + f":suppressions={suppressions}"
                        ":print_suppressions=1",
    }
    status, output = x_session.run_short_session([program], extra, timeout=120)
    reports = [line for line in output.splitlines() if any(r in line for r in REPORTS)]
    if reports or status != 0:
        raise x_session.Failure(f"exit status {status}; " + "; ".join(reports or ["no report"]))


if __name__ == "__main__":
    x_session.run_test(main)
