"""Runs the installed Orca as one of several on the machine. Orca keeps to one instance a user
by its process name: started with --replace it ends every other Orca, without it refuses to
start beside one. Each screen reader session's Orca serves only the session's own bus, so this
one keeps the interpreter's name and sees no other Orca: sessions, and a user's own Orca,
neither end nor block each other.

usage: private_orca.py ORCA_ARGUMENTS..."""

import shutil
import sys

path = shutil.which("orca")
launcher = {"__name__": "orca_launcher", "__file__": path}
with open(path) as script:
    exec(compile(script.read(), path, "exec"), launcher)
launcher["setProcessName"] = lambda name: False
launcher["otherOrcas"] = lambda: []
sys.argv = [path, *sys.argv[1:]]
sys.exit(launcher["main"]())
