"""The program under a real screen reader: Xvfb, a session bus with the accessibility bus,
openbox, a speech server that speaks into nothing, and Orca (beside any other Orca on the
machine) with its debug log on a pseudo-terminal, so that every utterance arrives as it is
spoken."""

import contextlib
import os
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time

import x_session

TOOLS = ("dbus-daemon", "dbus-send", "xprop", "openbox", "speech-dispatcher", "orca", "import")

# An utterance is logged as SPEECH OUTPUT: 'text' and a voice dictionary (Orca 48 nests the
# voice's family in it); a line break in the text continues it on the next lines.
SPEECH_START = "SPEECH OUTPUT: '"
SPEECH_END = re.compile(r"(.*)'\s*\{(?:[^{}]|\{[^{}]*\})*\}$", re.DOTALL)

SPEECHD_CONF = """\
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
AudioOutputMethod "alsa"
"""
# The generic module wants a command per utterance; this one says nothing.
SILENT_MODULE_CONF = """\
GenericExecuteSynth "true"
AddVoice "uk" "MALE1" "uk"
AddVoice "en" "MALE1" "en"
"""
NULL_AUDIO = "pcm.!default { type null }\n"

# Utterances come when a loaded machine gets round to them; a wait ends as soon as one does.
SPEECH_TIMEOUT = 30
# Orca as when it gets to the program's window activations too late to follow them: it
# handles none, nor any deactivation, by either of its two ways (window events, and changes of
# the window's active state). A deactivation it gets to more than a second after the pupil's
# last key leaves the window active for it, and the same window shown again is then taken for
# the one it knows.
BUSY_ORCA = """\
import orca.scripts.default as default

def _not_handled(self, event):
    pass

default.Script.onWindowActivated = _not_handled
default.Script.onWindowDeactivated = _not_handled
default.Script.onActiveChanged = _not_handled
"""


def skip_unless_available():
    x_session.skip_unless_available(*TOOLS)


class Speech:
    """What Orca has said, line by line, read from its debug log as it is written."""

    def __init__(self, master_fd, transcript_path, trouble=lambda: None):
        self.lines = queue.Queue()
        self.heard = []  # every utterance since the last mark, in order
        self.said = []  # every utterance, in order
        self.debug_tail = []  # the last debug lines, for a failure report
        # Says what keeps an utterance from ever coming (Orca or the program gone), or None.
        self.trouble = trouble
        self._transcript = open(transcript_path, "w", encoding="utf-8")
        self._reader = threading.Thread(target=self._read, args=(master_fd,), daemon=True)
        self._reader.start()

    def _read(self, fd):
        pending = b""
        utterance = None  # an utterance whose closing quote has not come yet
        while True:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            for raw in complete:
                line = raw.decode("utf-8", errors="replace").rstrip("\r")
                self._transcript.write(line + "\n")
                self.debug_tail = (self.debug_tail + [line])[-400:]
                if utterance is not None:
                    utterance += "\n" + line
                elif SPEECH_START in line:
                    utterance = line[line.index(SPEECH_START) + len(SPEECH_START):]
                else:
                    continue
                found = SPEECH_END.match(utterance)
                if found:
                    # Orca indents the lines after a break; a pupil hears one blank there.
                    self.lines.put(re.sub(r"\n\s*", " ", found.group(1)))
                    utterance = None
        self._transcript.close()

    def mark(self):
        """Forgets what was said so far; the next waits see only what follows."""
        self._drain()
        self.heard.clear()

    def _take(self, said):
        self.heard.append(said)
        self.said.append(said)

    def _drain(self):
        while True:
            try:
                self._take(self.lines.get_nowait())
            except queue.Empty:
                return

    def wait_for(self, wanted, timeout=SPEECH_TIMEOUT):
        """Waits until an utterance containing wanted (a text, a compiled pattern to search for,
        or a test of an utterance) is heard since the last mark and returns every utterance
        heard since then. Raises Failure when it does not come."""
        if isinstance(wanted, re.Pattern):
            matches, shown = wanted.search, wanted.pattern
        elif callable(wanted):
            matches, shown = wanted, wanted.__doc__ or wanted.__name__
        else:
            matches, shown = (lambda said: wanted in said), wanted
        began = time.monotonic()
        while True:
            self._drain()
            if any(matches(said) for said in self.heard):
                return list(self.heard)
            waited = time.monotonic() - began
            trouble = self.trouble()
            if waited >= timeout or trouble:
                why = trouble or f"not within {timeout} s"
                raise x_session.Failure(f'Orca did not say "{shown}" ({why}, after '
                                        f"{waited:.1f} s); it said: {self.heard!r}")
            try:
                self._take(self.lines.get(timeout=min(0.5, timeout - waited)))
            except queue.Empty:
                pass


class ScreenReaderSession:
    """Starts everything in order; stop() ends each helper by its process id."""

    def __init__(self, root):
        self.root = root
        self.processes = []  # (name, Popen), in start order
        self.server = None
        self.env = None
        self.speech = None
        self.program = None
        self.program_may_end = False
        self.orca = None
        self.pty_slave = None

    def start(self, timeout=60, speech=True):
        """The X server, the buses and the window manager; then, with speech, the speech server
        and Orca."""
        x_session.become_subreaper()
        self.server, display = x_session.start_xvfb()
        env = x_session.private_environment(self.root, display)
        self.env = env
        self._start_session_bus(timeout)
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=timeout)
        self._start_window_manager(timeout)
        if speech:
            self._start_speech_server(timeout)
            self._start_orca(timeout)

    def trouble(self):
        """What keeps the pupil from hearing anything more, or None."""
        if self.orca is not None and self.orca.poll() is not None:
            return f"Orca ended with status {self.orca.returncode}"
        if self.program is not None and not self.program_may_end \
                and self.program.poll() is not None:
            return f"the program ended with status {self.program.returncode}"
        return None

    def start_program(self, program_argv):
        """Starts the program with its accessibility on; returns its process."""
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program_may_end = False
        self.program = x_session.Program(program_argv, env, self.root, "program-output.txt")
        return self.program

    def _spawn(self, name, argv, **kwargs):
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), cwd=self.root,
                                   stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append((name, process))
        return process

    def _start_session_bus(self, timeout):
        read_end, write_end = os.pipe()
        self._spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nosyslog",
                                    f"--print-address={write_end}"], pass_fds=(write_end,),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            address = ready.readline().strip()
        if not address:
            raise x_session.Failure("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_window_manager(self, timeout):
        log_path = os.path.join(self.root, "openbox.txt")
        with open(log_path, "wb") as log:
            openbox = self._spawn("openbox", ["openbox", "--sm-disable"], stdout=log, stderr=log)
        # Openbox announces itself on the root window once it manages the screen.
        deadline = time.monotonic() + timeout
        while openbox.poll() is None and time.monotonic() < deadline:
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                return
            time.sleep(0.05)
        with open(log_path, errors="replace") as log:
            said = log.read().strip()
        server = "runs" if self.server.poll() is None else f"ended ({self.server.returncode})"
        raise x_session.Failure(f"openbox did not take over the screen (openbox "
                                f"{'runs' if openbox.poll() is None else 'ended'}, said "
                                f"{said!r}; the X server {server})")

    def _start_speech_server(self, timeout):
        conf = os.path.join(self.root, "speechd")
        os.makedirs(os.path.join(conf, "modules"), exist_ok=True)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        with open(os.path.join(conf, "modules", "silent.conf"), "w") as f:
            f.write(SILENT_MODULE_CONF)
        alsa = os.path.join(self.root, "asound.conf")
        with open(alsa, "w") as f:
            f.write(NULL_AUDIO)
        logs = os.path.join(self.root, "speechd-logs")
        os.makedirs(logs, exist_ok=True)
        env = dict(self.env, ALSA_CONFIG_PATH=alsa)
        self._spawn("speech-dispatcher", ["speech-dispatcher", "-s", "-t", "0", "-C", conf,
                                          "-L", logs], env=env, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        deadline = time.monotonic() + timeout
        while not os.path.exists(socket):
            if time.monotonic() > deadline:
                raise x_session.Failure("the speech server did not open its socket")
            time.sleep(0.05)

    def _start_orca(self, timeout, name="orca", customizations=None):
        master, slave = os.openpty()
        prefs = os.path.join(self.root, f"{name}-prefs")
        os.makedirs(prefs, exist_ok=True)
        if customizations:
            # Orca runs this from its preferences folder as it starts.
            with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
                f.write(customizations)
        self.speech = Speech(master, os.path.join(self.root, f"{name}-debug.txt"), self.trouble)
        log = open(os.path.join(self.root, f"{name}-output.txt"), "wb")
        self.orca = self._spawn(name, [*private_orca(), f"--debug-file={os.ttyname(slave)}",
                                       "-u", prefs], stdout=log, stderr=log)
        log.close()
        # Kept open while Orca runs: with no slave end open, reading the master fails.
        self.pty_slave = slave
        self.speech.wait_for("Screen reader on.", timeout)

    def restart_orca(self, name, customizations, timeout=60):
        """Ends Orca and starts it anew, running customizations as it starts."""
        # Killed when it does not end: still starting up, it may not take the signal.
        x_session.end_process(self.orca, 10)
        os.close(self.pty_slave)
        self._start_orca(timeout, name, customizations)

    def keys(self, *names):
        """Real key presses on the X server, as a keyboard makes them."""
        subprocess.run(["xdotool", "key", "--delay", "60", *names], env=self.env, check=True,
                       timeout=60)

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--delay", "60", text], env=self.env, check=True,
                       timeout=60)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       timeout=60)

    def stop(self, timeout=10):
        """Ends the program and every helper by its id, newest first, then the X server."""
        left = []
        if self.program is not None:
            self.program.stop()
        for name, process in reversed(self.processes):
            x_session.end_process(process, timeout)
        if self.pty_slave is not None:
            os.close(self.pty_slave)
            self.pty_slave = None
        x_session.end_process(self.server, timeout)
        left.extend(x_session.end_own_children())
        return left


@contextlib.contextmanager
def session_in_new_folder(prefix):
    """A session in a folder of its own, which goes with it, or is kept and named, with Orca's
    last words where it ran, when what runs in the session fails."""
    root = tempfile.mkdtemp(prefix=prefix)
    session = ScreenReaderSession(root)
    keep = False
    try:
        yield session
    except Exception:
        keep = True
        if session.speech:
            print("Orca's last debug lines:\n" + "\n".join(session.speech.debug_tail[-40:]))
        print(f"the session's logs are kept in {root}")
        raise
    finally:
        session.stop()
        if not keep:
            shutil.rmtree(root, ignore_errors=True)


def private_orca():
    """The command that runs Orca beside any other (private_orca.py) under Orca's own
    interpreter, named on the first line of its script."""
    with open(shutil.which("orca")) as script:
        interpreter = script.readline()[2:].split()
    return [*interpreter, "-B", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                             "private_orca.py")]
