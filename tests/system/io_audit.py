"""The program reads nothing but its libraries, fonts and the toolkit's configuration, writes no
file, makes no folder, opens no network socket, runs no other program and says nothing: a short
real session (start, "Розпочати тест", close) under strace, every file and network system call
of every thread and child checked. It runs without a session bus (where libdbus would start one
through dbus-launch, when that is installed), once with a private runtime folder and once with
none named.

usage: io_audit.py PROGRAM"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import x_session

# Reads anywhere below these are the system's: shared libraries, Qt's plugins, fonts and
# their configuration, locale data, the dynamic loader's files, X's locale and cursor data.
SYSTEM_PREFIXES = (
    "/usr", "/lib", "/lib64",
    "/etc/ld.so.cache", "/etc/ld.so.preload", "/etc/locale.alias",
    "/etc/fonts/",              # fontconfig's configuration
    "/var/cache/fontconfig/",   # fontconfig's system cache
    "/etc/xdg/",                # Qt's configuration (qtlogging.ini, QtProject/)
    "/proc/self/", "/sys/devices/system/cpu/",
    "/dev/null",
)

# Below the private home: what the toolkit's libraries look for on every start.
HOME_ENTRIES = (
    ".Xauthority", ".Xdefaults", ".Xdefaults-",      # libX11: authority and resources
    ".icons/",                                       # libXcursor: the cursor theme
    ".config/QtProject/",                            # Qt: qtlogging.ini and the like
    ".config/fontconfig/", ".fonts", ".fonts.conf", ".fonts.conf.d", ".local/share/fonts",
    ".fontconfig/",
    ".cache/fontconfig/",                            # fontconfig: user fonts, conf, cache
)

# Looked up, never opened: Qt 6.8 picks its platform theme by whether it runs in a Flatpak
# sandbox, which it learns from the existence of this file alone.
SANDBOX_MARKS = ("/.flatpak-info",)

# Qt looks for qt.conf and plugin folders next to the program.
PROGRAM_DIR_ENTRIES = ("qt.conf", "qt6.conf", "platforms", "platformthemes",
                       "platforminputcontexts", "xcbglintegrations", "styles", "accessible",
                       "accessiblebridge", "imageformats", "iconengines", "generic")

OPEN_WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE")

# Path arguments per system call: an index, or (dirfd index, path index).
PATH_ARGS = {
    **{name: (0,) for name in (
        "open", "creat", "stat", "lstat", "access", "readlink", "statfs", "chdir",
        "truncate", "mkdir", "rmdir", "unlink", "chmod", "chown", "lchown", "utime",
        "utimes", "mknod", "getxattr", "lgetxattr", "listxattr", "llistxattr", "setxattr",
        "lsetxattr", "removexattr", "lremovexattr", "execve", "chroot", "rename", "link",
        "symlink")},
    **{name: ((0, 1),) for name in (
        "openat", "openat2", "newfstatat", "fstatat64", "statx", "faccessat", "faccessat2",
        "readlinkat", "mkdirat", "unlinkat", "fchmodat", "fchownat", "utimensat",
        "futimesat", "mknodat", "execveat", "name_to_handle_at")},
    "inotify_add_watch": (1,),
    "renameat": ((0, 1), (2, 3)), "renameat2": ((0, 1), (2, 3)), "linkat": ((0, 1), (2, 3)),
    "symlinkat": ((1, 2),),
}
MUTATIONS = {"creat", "mkdir", "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat",
             "renameat2", "link", "linkat", "symlink", "symlinkat", "chmod", "fchmodat", "chown",
             "lchown", "fchownat", "truncate", "utime", "utimes", "utimensat", "futimesat",
             "mknod", "mknodat", "setxattr", "lsetxattr", "removexattr", "lremovexattr",
             "chroot"}
LOOKUPS = {"stat", "lstat", "newfstatat", "fstatat64", "statx", "access", "faccessat",
           "faccessat2", "readlink", "readlinkat"}
HARMLESS_NETWORK = {"recvmsg", "recvfrom", "recvmmsg", "getsockopt", "setsockopt",
                    "getsockname", "getpeername", "shutdown", "socketpair"}

LINE = re.compile(r"^(?P<name>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>-?\d+|0x[0-9a-f]+|\?)"
                  r"(?P<rest>.*)$")
FD_PATH = re.compile(r"^(?:AT_FDCWD|-?\d+)<(?P<path>.*)>$")
X_SOCKET = re.compile(r'^\{sa_family=AF_UNIX, sun_path=@?"/tmp/\.X11-unix/X\d+"\}$')


def split_args(text):
    """Top-level arguments of a system call as strace prints them."""
    args, depth, start, i, quoted = [], 0, 0, 0, False
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[start:i].strip())
            start = i + 1
        i += 1
    args.append(text[start:].strip())
    return args


def unquote(arg):
    """The text of a quoted string argument, or None for NULL and the like."""
    if not arg.startswith('"'):
        return None
    body = arg[1:arg.rindex('"')]
    return body.encode("latin-1", "backslashreplace").decode("unicode_escape").encode(
        "latin-1").decode("utf-8", "replace")


def fd_path(arg):
    match = FD_PATH.match(arg)
    return match.group("path") if match else None


def within(path, entry):
    """True when path is entry or lies below it."""
    entry = entry.rstrip("/")
    return path == entry or path.startswith(entry + "/")


class Audit:
    def __init__(self, program, session_root, pids, runtime_folders):
        self.program = os.path.realpath(program)
        self.program_dir = os.path.dirname(self.program)
        self.session_root = session_root
        self.own_proc = tuple(f"/proc/{pid}" for pid in pids)  # /proc/self by number
        self.runtime_folders = runtime_folders
        self.offences = []
        self.allowances = []
        self.calls = 0

    def allowed_read(self, path, name):
        if any(within(path, entry) for entry in SYSTEM_PREFIXES + self.own_proc):
            return True
        if path in SANDBOX_MARKS and name in LOOKUPS:
            return True
        if re.match(r"^/tmp/\.X11-unix/X\d+$", path):
            return True  # the X server's socket
        if any(path in (folder, folder + "/bus", folder + "/flatpak-info")
               for folder in self.runtime_folders):
            return True  # Qt checks its runtime folder; libdbus and Qt probe in it
        home = os.path.join(self.session_root, "home")
        if path.startswith(home + "/"):
            rest = path[len(home) + 1:]
            return any(within(rest, entry) or (entry.endswith("-") and rest.startswith(entry))
                       for entry in HOME_ENTRIES)
        if path == self.program:
            return True
        if (self.program_dir + "/").startswith(path + "/") and name in LOOKUPS:
            return True  # resolving the program's own path
        if os.path.dirname(path) == self.program_dir:
            return os.path.basename(path) in PROGRAM_DIR_ENTRIES
        return False

    def allowed_write(self, path, name, args, rest):
        if path == "/dev/null":
            return True
        if name in ("mkdir", "mkdirat") and "EEXIST" in rest:
            return True  # creates nothing (Qt making sure its runtime folder is there)
        # fontconfig rewrites its cache when it finds it out of date: in the system cache when
        # that is writable (run as root), else in the home. That is the font library's cache,
        # not data of the program; it does not happen while the fonts' packages keep the
        # system cache current, and when it does, it is listed in the output.
        home = os.path.join(self.session_root, "home")
        caches = ("/var/cache/fontconfig", os.path.join(home, ".cache", "fontconfig"),
                  os.path.join(home, ".fontconfig"))
        if any(within(path, cache) for cache in caches):
            self.allowances.append(f"fontconfig cache: {name} {path}")
            return True
        return False

    def resolve(self, args, arg_at, cwd):
        if isinstance(arg_at, int):
            dirfd, path = None, unquote(args[arg_at]) if arg_at < len(args) else None
        else:
            dirfd = fd_path(args[arg_at[0]]) if arg_at[0] < len(args) else None
            path = unquote(args[arg_at[1]]) if arg_at[1] < len(args) else None
        if path is None:
            return dirfd  # a NULL path with AT_EMPTY_PATH-like use: the descriptor's file
        if path == "":
            return dirfd
        if not path.startswith("/"):
            path = os.path.join(dirfd or cwd, path)
        return os.path.normpath(path)

    def check_line(self, where, line, cwd):
        match = LINE.match(line)
        if not match:
            self.offences.append(f"{where}: unreadable trace line: {line}")
            return
        self.calls += 1
        name, args, rest = match["name"], split_args(match["args"]), match["rest"]
        failed = match["result"].startswith("-")
        offend = lambda why: self.offences.append(f"{where}: {why}: {line}")

        if name in PATH_ARGS:
            paths = [self.resolve(args, arg_at, cwd) for arg_at in PATH_ARGS[name]]
            paths = [p for p in paths if p]
            if name in ("execve", "execveat"):
                if paths and paths[0] == self.program and not failed:
                    return  # strace starting the program
                # Even a failed try counts: libdbus running dbus-launch, where it is missing.
                offend("runs another program")
                return
            writes = name in MUTATIONS or (
                name in ("open", "openat", "openat2")
                and any(flag in args[1 if name == "open" else 2] for flag in OPEN_WRITE_FLAGS))
            for path in paths:
                if writes:
                    if not self.allowed_write(path, name, args, rest):
                        offend(f"writes {path}")
                elif not self.allowed_read(path, name):
                    offend(f"reads {path}")
            return

        if name == "socket":
            if args[0] != "AF_UNIX":
                offend("opens a network socket")
        elif name == "connect":
            if not X_SOCKET.match(args[1]):
                offend("connects to something other than the X server")
        elif name in ("sendto", "sendmsg", "sendmmsg"):
            if ("msg_name=" in match["args"] and "msg_name=NULL" not in match["args"]) or (
                    name == "sendto" and len(args) > 4 and args[4] != "NULL"):
                offend("sends to an address")
        elif name in ("bind", "listen", "accept", "accept4"):
            offend("offers a socket")
        elif name not in HARMLESS_NETWORK and name not in ("getcwd", "fstatfs", "fchdir"):
            offend("unexpected system call")


def skip_unless_tracing_works():
    """Some containers forbid ptrace; then there is nothing this test can see."""
    probe = subprocess.run(["strace", "-f", "-qq", "-e", "trace=none", "-o", os.devnull, "true"],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        x_session.skip(f"strace cannot trace here: {probe.stderr.strip()}")


# What each run leaves out of the private environment, and where the program may then look for
# its runtime folder. Without a runtime folder named, Qt would make one below TMPDIR.
CASES = (
    ("a private runtime folder, no session bus", {}, lambda home, runtime: [runtime]),
    ("no runtime folder named, no session bus", {"XDG_RUNTIME_DIR": None},
     lambda home, runtime: [f"/run/user/{os.geteuid()}", home]),
)


def audit_session(program, root, leave_out, runtime_folders):
    """One traced session in root; returns its offences."""
    trace_dir = os.path.join(root, "trace")
    session_root = os.path.join(root, "session")
    temp = os.path.join(session_root, "tmp")
    for folder in (trace_dir, session_root, temp):
        os.mkdir(folder)
    argv = ["strace", "-ff", "-qq", "-y", "-s", "4096", "-e", "signal=none",
            "-e", "trace=%file,%network", "-o", os.path.join(trace_dir, "trace"),
            "--", program]
    # LeakSanitizer cannot run under ptrace; the leak check is a test of its own.
    extra = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0",
             "TMPDIR": temp, **leave_out}
    status, output = x_session.run_short_session(argv, extra, timeout=60, root=session_root)
    traces = sorted(os.listdir(trace_dir))
    folders = runtime_folders(os.path.join(session_root, "home"),
                              os.path.join(session_root, "runtime"))
    audit = Audit(program, session_root, [t.rsplit(".", 1)[1] for t in traces], folders)
    for trace in traces:
        with open(os.path.join(trace_dir, trace), errors="replace") as lines:
            for number, line in enumerate(lines, 1):
                audit.check_line(f"{trace}:{number}", line.rstrip("\n"), session_root)
    print(f"{audit.calls} file and network calls in {len(traces)} threads and processes")
    for allowance in audit.allowances:
        print(f"allowed: {allowance}")
    if status != 0:
        audit.offences.append(f"exit status {status}, want 0")
    if output:
        audit.offences.append(f"says something on its output: {output!r}")
    if os.listdir(temp):
        audit.offences.append(f"made {os.listdir(temp)} in TMPDIR")
    return audit.offences


def main():
    x_session.skip_unless_available("strace")
    skip_unless_tracing_works()
    program = sys.argv[1]
    if shutil.which("dbus-launch"):
        print("dbus-launch is installed: libdbus would start a session bus with it")
    else:
        print("dbus-launch is not installed: libdbus would try to run it and fail")
    offences = 0
    for name, leave_out, runtime_folders in CASES:
        print(f"--- {name}")
        root = tempfile.mkdtemp(prefix="orvel-audit-")
        try:
            found = audit_session(program, root, leave_out, runtime_folders)
        finally:
            shutil.rmtree(root, ignore_errors=True)
        print("\n".join(found) if found else "clean")
        offences += len(found)
    if offences:
        raise x_session.Failure(f"{offences} offences")


if __name__ == "__main__":
    x_session.run_test(main)
