"""One run of a DOS test program in DOSBox, for the tests of the DOS build.

A run gets a directory of its own, mounted as drive C: (and, when asked, a FAT floppy image
built with mtools as drive A:, or a directory mounted as a CD-ROM, a drive that is never written,
as drive D:). RUN.BAT starts the program and writes the exit status as
ERRORLEVEL to C:\\STATUS.TXT. The program's trace (platform/dos/dos_trace.cpp) gives the events
of the run in C:\\TRACE.LOG and a dump of the text page for most of them in C:\\SCRnnn.BIN; the
run waits on those files, never on the clock. Runs that need keys get an Xvfb server of their
own and are typed to with xdotool; the others use SDL's dummy video driver. Every wait is
bounded, and DOSBox itself runs under `timeout -k`.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time

POLL_SECONDS = 0.05
# Generous bounds for waits on the emulated PC; a healthy run meets them with room to spare.
EVENT_TIMEOUT = 30
RUN_TIMEOUT = 90


class RunFailed(Exception):
    pass


class Event:
    def __init__(self, index, line):
        fields = line.split()
        self.index = index
        self.kind = fields[0]
        self.value = int(fields[1])
        self.number = int(fields[2])
        self.extra = [int(f) for f in fields[3:]]

    def __repr__(self):
        return f"{self.kind} {self.value} #{self.number} {self.extra}"


class Screen:
    """A dump of the 80x25 text page: cells of character and attribute, then the cursor."""

    def __init__(self, data):
        if len(data) != 4002:
            raise RunFailed(f"a page dump of {len(data)} bytes")
        self.data = data
        self.cursor_row = data[4001] + 1
        self.cursor_column = data[4000] + 1

    def char(self, row, column):
        return self.data[((row - 1) * 80 + column - 1) * 2]

    def attr(self, row, column):
        return self.data[((row - 1) * 80 + column - 1) * 2 + 1]

    def text(self, row, first=1, last=80):
        return bytes(self.char(row, c) for c in range(first, last + 1)).decode("cp437")

    def row(self, row):
        return self.text(row).rstrip()

    def rows(self):
        return [self.row(r) for r in range(1, 26)]

    def contains(self, text):
        return any(text in line for line in self.rows())

    def region(self, left, right, top, bottom):
        return [
            [(self.char(r, c), self.attr(r, c)) for c in range(left, right + 1)]
            for r in range(top, bottom + 1)
        ]

    def __str__(self):
        return "\n".join(f"{r:2} |{line}" for r, line in enumerate(self.rows(), 1))


class DosRun:
    def __init__(self, name, program, machine, keys=False, arguments="", redirect=False,
                 floppy=False, vectors=False, read_only_drive=False, programs=None):
        build = os.environ.get("DAXO_DOS_BUILD_DIR")
        if not build:
            raise RunFailed("DAXO_DOS_BUILD_DIR is not set")
        build = os.path.abspath(build)
        self.program = program
        self.machine = machine
        self.keys = keys
        self.arguments = arguments
        self.redirect = redirect
        runs = os.path.join(build, "runs")
        os.makedirs(runs, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix=name + "-", dir=runs)
        self.drive_c = os.path.join(self.work, "c")
        os.mkdir(self.drive_c)
        # The program's own folder, when it is not one of the DOS build's (a kit program).
        source = os.environ.get(programs) if programs else build
        if not source:
            raise RunFailed(f"{programs} is not set")
        shutil.copy(os.path.join(source, program + ".COM"), self.drive_c)
        # The interrupt vectors before and after the program, written by the toolkit probe.
        self.vectors = vectors
        if vectors:
            shutil.copy(os.path.join(build, "TOOLTEST.COM"), self.drive_c)
        self.image = os.path.join(self.work, "a.img") if floppy else None
        if floppy:
            subprocess.run(["mformat", "-i", self.image, "-C", "-f", "1440", "::"], check=True)
        self.drive_d = os.path.join(self.work, "d") if read_only_drive else None
        if read_only_drive:
            os.mkdir(self.drive_d)
        self.process = None
        self.xvfb = None
        self.display = None
        self.window = None
        self.seen = 0  # events already handed out by wait_event

    def build_path(self, name):
        """A file of the build, beside the programs."""
        return os.path.join(os.path.abspath(os.environ["DAXO_DOS_BUILD_DIR"]), name)

    # Files of the drives, before the run and after it.
    def path(self, name):
        return os.path.join(self.drive_c, name)

    def floppy_put(self, name, data, read_only=False):
        source = os.path.join(self.work, "put.tmp")
        with open(source, "wb") as f:
            f.write(data)
        subprocess.run(["mcopy", "-i", self.image, source, "::" + name], check=True)
        if read_only:
            subprocess.run(["mattrib", "-i", self.image, "+r", "::" + name], check=True)

    def floppy_fill(self, name):
        """A file that takes every free cluster of the floppy."""
        free = self.floppy_free_bytes()
        self.floppy_put(name, b"\xF6" * free)
        if self.floppy_free_bytes() != 0:
            raise RunFailed("the floppy still has room")

    def floppy_fill_root(self):
        """Empty files in every free entry of the floppy's root directory (224 in all)."""
        names = self.floppy_names()
        folder = os.path.join(self.work, "root")
        os.mkdir(folder)
        paths = []
        for i in range(224 - len(names)):
            paths.append(os.path.join(folder, f"ENTRY{i:03}.TXT"))
            open(paths[-1], "wb").close()
        subprocess.run(["mcopy", "-i", self.image, *paths, "::"], check=True)
        if len(self.floppy_names()) != 224:
            raise RunFailed("the root directory is not full")

    def floppy_free_bytes(self):
        out = subprocess.run(["mdir", "-i", self.image, "::"], check=True,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            if "bytes free" in line:
                return int(line.split("bytes free")[0].replace(" ", "").replace(",", "")
                           .split("files")[-1].split("file")[-1])
        raise RunFailed("mdir shows no free space: " + out)

    def floppy_get(self, name):
        out = subprocess.run(["mtype", "-i", self.image, "::" + name], capture_output=True)
        return out.stdout if out.returncode == 0 else None

    def floppy_names(self):
        out = subprocess.run(["mdir", "-i", self.image, "-b", "::"], check=True,
                             capture_output=True, text=True).stdout
        return sorted(line.strip().split("/")[-1] for line in out.splitlines() if line.strip())

    def c_names(self):
        return sorted(os.listdir(self.drive_c))

    # Starting and ending.
    def start(self):
        command = f"C:\\{self.program} {self.arguments}".rstrip()
        if self.redirect:
            command += " > C:\\OUT.TXT"
        lines = ["@echo off"]
        if self.vectors:
            lines.append("C:\\TOOLTEST VECTORS > C:\\VECTORS1.TXT")
        if self.image:
            lines.append("A:")
        elif self.drive_d:
            lines.append("D:")
        lines += [command,
                  "if errorlevel 2 goto two",
                  "if errorlevel 1 goto one",
                  "echo S0 > C:\\STATUS.TXT",
                  "goto done",
                  ":one",
                  "echo S1 > C:\\STATUS.TXT",
                  "goto done",
                  ":two",
                  "echo S2 > C:\\STATUS.TXT",
                  ":done"]
        if self.vectors:
            lines.append("C:\\TOOLTEST VECTORS > C:\\VECTORS2.TXT")
        lines.append("exit")
        with open(self.path("RUN.BAT"), "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        mounts = [f'mount c "{self.drive_c}"']
        if self.image:
            mounts.append(f'imgmount a "{self.image}" -t floppy')
        if self.drive_d:
            mounts.append(f'mount d "{self.drive_d}" -t cdrom')
        conf = os.path.join(self.work, "dosbox.conf")
        with open(conf, "w") as f:
            f.write("[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n"
                    f"[dosbox]\nmachine={self.machine}\nmemsize=4\n"
                    "[cpu]\ncore=normal\ncputype=386\ncycles=fixed 20000\n"
                    "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
                    "[midi]\nmpu401=none\nmididevice=none\n"
                    "[autoexec]\n" + "\n".join(mounts) + "\nc:\nRUN.BAT\nexit\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        if self.keys:
            self.display = self.start_xvfb()
            env["DISPLAY"] = self.display
        else:
            env["SDL_VIDEODRIVER"] = "dummy"
            env.pop("DISPLAY", None)
        self.log = open(os.path.join(self.work, "dosbox.log"), "w")
        self.process = subprocess.Popen(
            ["timeout", "-k", "5", str(RUN_TIMEOUT), "dosbox", "-conf", conf, "-noconsole"],
            cwd=self.work, env=env, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        if self.keys:
            self.window = self.find_window()

    def start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten",
             "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + EVENT_TIMEOUT
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise RunFailed("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RunFailed("Xvfb ended at start")
            number += chunk
        os.close(read_end)
        return ":" + number.decode().strip()

    def xdotool(self, *arguments, timeout=EVENT_TIMEOUT):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(["xdotool", *arguments], env=env, capture_output=True,
                              text=True, timeout=timeout)

    def find_window(self):
        deadline = time.monotonic() + EVENT_TIMEOUT
        while time.monotonic() < deadline:
            self.check_alive()
            found = self.xdotool("search", "--class", "dosbox").stdout.split()
            if found:
                window = found[0]
                self.xdotool("windowfocus", "--sync", window)
                return window
            time.sleep(POLL_SECONDS)
        raise RunFailed("no DOSBox window")

    def check_alive(self):
        if self.process.poll() is not None and not os.path.exists(self.path("STATUS.TXT")):
            raise RunFailed(f"DOSBox ended early ({self.process.returncode}):\n{self.dosbox_log()}")

    def dosbox_log(self):
        self.log.flush()
        with open(os.path.join(self.work, "dosbox.log")) as f:
            return f.read()[-2000:]

    def finish(self):
        """Waits for the end of the run; returns the program's exit status."""
        try:
            self.process.wait(timeout=RUN_TIMEOUT + 10)
        except subprocess.TimeoutExpired:
            raise RunFailed("DOSBox did not end")
        self.stop_xvfb()
        if self.vectors:
            before = self.read(self.path("VECTORS1.TXT"))
            after = self.read(self.path("VECTORS2.TXT"))
            if not before or before != after:
                raise RunFailed(f"interrupt vectors {before!r} became {after!r}")
        status = self.read(self.path("STATUS.TXT"))
        if status is None:
            raise RunFailed("no exit status; trace: %s\n%s" % (self.events(), self.dosbox_log()))
        return int(status.decode().strip()[1:])

    def stop_xvfb(self):
        if self.xvfb is not None and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()

    def close(self, passed):
        if self.process is not None and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.stop_xvfb()
        if self.process is not None:
            self.log.close()
        if passed:
            shutil.rmtree(self.work, ignore_errors=True)
        else:
            print("run directory kept:", self.work)

    # The trace.
    @staticmethod
    def read(path):
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            return None

    def events(self):
        data = self.read(self.path("TRACE.LOG")) or b""
        lines = data.decode("ascii", "replace").split("\r\n")
        # A line still being written has no line end yet.
        return [Event(i, line) for i, line in enumerate(lines[:-1]) if line.strip()]

    def screen(self, event):
        data = self.read(self.path(f"SCR{event.number:03}.BIN"))
        if data is None:
            raise RunFailed(f"no dump for {event}")
        return Screen(data)

    def wait_event(self, kinds, value=None, screen_has=None, timeout=EVENT_TIMEOUT):
        """The next event (after those handed out already) of one of `kinds`, with `value` and a
        dump that shows `screen_has` (a text, or a test of the Screen) when given; earlier
        events of other kinds are passed."""
        deadline = time.monotonic() + timeout
        while True:
            events = self.events()
            for event in events[self.seen:]:
                self.seen = event.index + 1
                if event.kind not in kinds or (value is not None and event.value != value):
                    continue
                if screen_has is not None:
                    screen = self.screen(event)
                    shown = (screen_has(screen) if callable(screen_has)
                             else screen.contains(screen_has))
                    if not shown:
                        continue
                return event
            if time.monotonic() > deadline:
                raise RunFailed(f"no {kinds} event {value} {screen_has!r}; trace: {events}")
            self.check_alive()
            time.sleep(POLL_SECONDS)

    def key(self, *names):
        for name in names:
            self.xdotool("key", "--clearmodifiers", name)

    def press(self, name):
        """A key pressed and released with the modifiers held by key_down still down."""
        self.xdotool("key", name)

    def type(self, text):
        for ch in text:
            self.key({"\n": "Return", " ": "space"}.get(ch, ch))

    def key_down(self, name):
        self.xdotool("keydown", name)

    def key_up(self, name):
        self.xdotool("keyup", name)
