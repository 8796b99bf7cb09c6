"""One run of a DOS test program in DOSBox, for the tests of the DOS build, through the DOS
kit's runner (platform/dos/runner/screentools-dos-run), whose DosBox class starts DOSBox, types
the keys and reads the trace.

A run gets a directory of its own, mounted as drive C: (and, when asked, a FAT floppy image
built with mtools as drive A:, or a directory mounted as a CD-ROM, a drive that is never written,
as drive D:). The runner's batch file starts the program and writes its ERRORLEVEL to
C:\\STATUS.TXT. The program's trace (platform/dos/dos_trace.cpp) gives the events of the run in
C:\\TRACE.LOG and a dump of the text page for most of them in C:\\SCRnnn.BIN; the run waits on
those files, never on the clock. Runs that need keys get an Xvfb server of their own and are
typed to with xdotool; the others use SDL's dummy video driver. Every wait is bounded, and
DOSBox itself runs under `timeout -k`.
"""

import importlib.machinery
import importlib.util
import os
import shutil
import subprocess
import tempfile


def load_runner():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "dos",
                        "runner", "screentools-dos-run")
    loader = importlib.machinery.SourceFileLoader("screentools_dos_run", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


runner = load_runner()
RunFailed = runner.RunFailed
Screen = runner.Screen
Event = runner.Event
# Generous bounds for waits on the emulated PC; a healthy run meets them with room to spare.
EVENT_TIMEOUT = 30
RUN_TIMEOUT = 90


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
        self.box = None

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
        before, after, mounts = [], [], []
        if self.vectors:
            before.append("C:\\TOOLTEST VECTORS > C:\\VECTORS1.TXT")
            after.append("C:\\TOOLTEST VECTORS > C:\\VECTORS2.TXT")
        drive = None
        if self.image:
            mounts.append(f'imgmount a "{self.image}" -t floppy')
            drive = "A"
        elif self.drive_d:
            mounts.append(f'mount d "{self.drive_d}" -t cdrom')
            drive = "D"
        self.box = runner.DosBox(self.work, self.drive_c, self.program, self.machine,
                                 arguments=self.arguments, keys=self.keys,
                                 redirect=self.redirect, mounts=mounts, before=before,
                                 after=after, start_drive=drive, timeout=RUN_TIMEOUT)
        self.box.start()

    def finish(self):
        """Waits for the end of the run; returns the program's exit status."""
        status = self.box.finish()
        if self.vectors:
            before = self.read(self.path("VECTORS1.TXT"))
            after = self.read(self.path("VECTORS2.TXT"))
            if not before or before != after:
                raise RunFailed(f"interrupt vectors {before!r} became {after!r}")
        return status

    def close(self, passed):
        if self.box is not None:
            self.box.stop()
        if passed:
            shutil.rmtree(self.work, ignore_errors=True)
        else:
            print("run directory kept:", self.work)

    # The trace and the keys, as the runner has them.
    read = staticmethod(runner.read)

    def events(self):
        return self.box.events()

    def screen(self, event):
        return self.box.screen(event)

    def wait_event(self, kinds, value=None, screen_has=None, timeout=EVENT_TIMEOUT):
        return self.box.wait_event(kinds, value, screen_has, timeout)

    def key(self, *names):
        self.box.key(*names)

    def press(self, name):
        self.box.press(name)

    def type(self, text):
        self.box.type(text)

    def key_down(self, name):
        self.box.key_down(name)

    def key_up(self, name):
        self.box.key_up(name)
