"""The DOS build in DOSBox: the intro (DAXOTEST.COM, the product with its trace) on each machine
type, through the colour setup dialogue and its errors, the break key, failing file writes and
redirection, the toolkit probe (TOOLTEST.COM), and the toolkit demo built with the kit
(SCRDEMO.COM, and SCRDTEST.COM, the same with the trace). Run one case: dos_cases.py CASE
(--list names them), with DAXO_DOS_BUILD_DIR naming the directory of the built programs and
DAXO_DOS_KIT_PROGRAMS that of the demo's.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from dosbox_run import DosRun, RunFailed

ADAPTER_LINE = " " * 18 + "{} video card detected"
OFFER = "                  Press <F1> key to change setup colours"
MONOCHROME = "        DAXO is now configured for monochrome application."
TITLE = "                              DAXO  Setup  Colours"
FOREGROUND_PROMPT = "    Please select Foreground (text) colour (0-15): "
BACKGROUND_PROMPT = "    Please select Background colour (0-7): "
KEY_PROMPT = "Hit any key to return to system"
OLD_LINE = b"15,1,0\r\n"
ACCESS_REPORT = "Path/File access error in module DAXOINTR at address 0003:0001"


def check(condition, message, screen=None):
    if not condition:
        raise RunFailed(message + ("\n" + str(screen) if screen is not None else ""))


def check_banner(screen):
    """The loading banner on rows 10-13, columns 32-50, and nothing else on the screen."""
    banner = {10: ("                   ", 0x70), 11: ("   Loading  DAXO   ", 0x70),
              12: ("    Please wait    ", 0xF0), 13: ("                   ", 0xF0)}
    for row in range(1, 26):
        if row in banner:
            text, attribute = banner[row]
            check(screen.text(row, 32, 50) == text, f"banner row {row}", screen)
            check(all(screen.attr(row, c) == attribute for c in range(32, 51)),
                  f"banner row {row} attributes", screen)
            check(screen.text(row, 1, 31).strip() == "" and screen.text(row, 51).strip() == "",
                  f"row {row} beside the banner", screen)
        else:
            check(screen.row(row) == "", f"row {row} not blank", screen)


LEFTOVER = re.compile(r"DAXO[0-9A-F]{4}\.(TMP|BAK)", re.IGNORECASE)


def no_leftovers(names):
    """No temporary or backup file of the output file is left behind."""
    stray = [n for n in names if LEFTOVER.fullmatch(n)]
    check(not stray, f"files left behind: {stray}")


def run_case(name, program, machine, body, **options):
    run = DosRun(name, program, machine, **options)
    passed = False
    try:
        body(run)
        passed = True
    finally:
        run.close(passed)


# The intro on each machine type, without keys.
ADAPTERS = {"vgaonly": "ColorVGA", "ega": "ColorEGA", "cga": "CGA", "tandy": "CGA",
            "hercules": "MDPA"}


def machine_case(machine):
    def body(run):
        with open(run.path("CFGDAXO.DAT"), "wb") as f:
            f.write(OLD_LINE)
        run.start()
        monochrome = machine == "hercules"
        # 3 seconds are 55 ticks, 4 are 73.
        wait = run.wait_event("W")
        check(wait.value == (55 if monochrome else 73), f"wait of {wait.value} ticks")
        screen = run.screen(wait)
        check(screen.row(1) == ADAPTER_LINE.format(ADAPTERS[machine]), "adapter line", screen)
        if monochrome:
            check(screen.row(2) == "" and screen.row(3) == MONOCHROME and screen.row(4) == "",
                  "monochrome branch", screen)
        else:
            check(screen.row(2) == OFFER.rstrip(), "F1 offer", screen)
        ended = run.wait_event("X")
        check(ended.value == 0, "the wait did not time out")
        # Halted between interrupts, the idle loop goes round once a timer tick; a loop that
        # spun would go round thousands of times.
        check(ended.extra[0] <= 2 * wait.value, f"{ended.extra[0]} idle rounds in the wait")
        end = run.wait_event("E")
        check(end.value == 0 and end.extra == [0], f"end {end}")
        check_banner(run.screen(end))
        check(run.finish() == 0, "exit status")
        data = run.read(run.path("CFGDAXO.DAT"))
        # The monochrome branch replaces the longer old line whole; the others leave it alone.
        expected = bytes.fromhex("372c302c300d0a") if monochrome else OLD_LINE
        check(data == expected, f"CFGDAXO.DAT holds {data!r}")
        no_leftovers(run.c_names())
    return body


def product(run):
    """DAXOINTR.COM itself, without the trace: the monochrome branch needs no key."""
    run.start()
    check(run.finish() == 0, "exit status")
    data = run.read(run.path("CFGDAXO.DAT"))
    check(data == bytes.fromhex("372c302c300d0a"), f"CFGDAXO.DAT holds {data!r}")
    # No trace, no temporary file: nothing else is left on the disk.
    check(run.c_names() == ["CFGDAXO.DAT", "DAXOINTR.COM", "RUN.BAT", "STARTED.TXT", "STATUS.TXT"],
          f"files: {run.c_names()}")


# Keys through Xvfb and xdotool.
def colour_setup(run):
    run.start()
    run.wait_event("W", 73)
    run.key("F1")
    check(run.wait_event("X").value == 2, "the wait did not end on the trapped F1")
    screen = run.screen(run.wait_event("K", screen_has=FOREGROUND_PROMPT.rstrip()))
    check(screen.row(1) == TITLE, "dialogue title", screen)
    check(screen.row(12) == FOREGROUND_PROMPT.rstrip(), "first prompt", screen)
    run.type("7\n")
    run.wait_event("K", screen_has=BACKGROUND_PROMPT.rstrip())
    run.type("1\n")
    end = run.wait_event("E")
    check_banner(run.screen(end))
    check(run.finish() == 0, "exit status")
    data = run.read(run.path("CFGDAXO.DAT"))
    check(data == bytes.fromhex("372c312c300d0a"), f"CFGDAXO.DAT holds {data!r}")
    no_leftovers(run.c_names())


def dialogue_errors(run):
    run.start()
    run.wait_event("W", 73)
    run.key("F1")
    run.wait_event("K", screen_has=FOREGROUND_PROMPT.rstrip())
    run.type("40000\n")
    screen = run.screen(run.wait_event("K", screen_has="Redo from start"))
    check(screen.rows()[11:16] == [FOREGROUND_PROMPT + "40000", "", "Overflow",
                                   "Redo from start", FOREGROUND_PROMPT.rstrip()],
          "Overflow, Redo from start", screen)
    # Out of range: the bell and the same question on the next row.
    run.type("16\n")
    run.wait_event("B")
    screen = run.screen(run.wait_event("K"))
    check(screen.row(16) == FOREGROUND_PROMPT + "16" and
          screen.row(17) == FOREGROUND_PROMPT.rstrip(), "asked again after 16", screen)
    # F1 while the dialogue runs is taken (not typed) and runs the dialogue once more after it.
    run.key("F1")
    run.type("7\n")
    run.wait_event("K", screen_has=BACKGROUND_PROMPT.rstrip())
    run.type("7\n")  # the same as the text colour
    run.wait_event("B")
    screen = run.screen(run.wait_event("K"))
    check(screen.row(18) == BACKGROUND_PROMPT + "7" and
          screen.row(19) == BACKGROUND_PROMPT.rstrip(), "asked again after 7 on 7", screen)
    run.type("1\n")
    screen = run.screen(run.wait_event(
        "K", screen_has=lambda s: s.row(12) == FOREGROUND_PROMPT.rstrip() and s.row(13) == ""))
    check(screen.row(1) == TITLE, "the dialogue's second run", screen)
    run.type("10\n")
    run.wait_event("K", screen_has=BACKGROUND_PROMPT.rstrip())
    run.type("2\n")
    check_banner(run.screen(run.wait_event("E")))
    check(run.finish() == 0, "exit status")
    data = run.read(run.path("CFGDAXO.DAT"))
    check(data == bytes.fromhex("31302c322c300d0a"), f"CFGDAXO.DAT holds {data!r}")


def key_ends_offer(run):
    run.start()
    run.wait_event("W", 73)
    run.type("x")
    check(run.wait_event("X").value == 1, "the wait did not end on the key")
    end = run.wait_event("E")
    # The key that ended the wait is still in the BIOS keyboard buffer.
    check(end.value == 0 and end.extra == [1], f"end {end}")
    check_banner(run.screen(end))
    check(run.finish() == 0, "exit status")
    check(run.read(run.path("CFGDAXO.DAT")) is None, "CFGDAXO.DAT written without the dialogue")


def break_at_prompt(keys):
    def body(run):
        with open(run.path("CFGDAXO.DAT"), "wb") as f:
            f.write(OLD_LINE)
        run.start()
        run.wait_event("W", 73)
        run.key("F1")
        run.wait_event("K", screen_has=FOREGROUND_PROMPT.rstrip())
        run.type("5")
        run.wait_event("K", screen_has=FOREGROUND_PROMPT + "5")
        run.key(keys)
        screen = run.screen(run.wait_event("K", screen_has=KEY_PROMPT))
        check(screen.row(12) == FOREGROUND_PROMPT + "5*Break*", "*Break* after the entry", screen)
        check(screen.row(13) == KEY_PROMPT, "key prompt", screen)
        run.key("space")
        end = run.wait_event("E")
        check(end.value == 1, f"end {end}")
        check(run.finish() == 1, "exit status")
        check(run.read(run.path("CFGDAXO.DAT")) == OLD_LINE, "CFGDAXO.DAT changed")
        no_leftovers(run.c_names())
    return body


def report_and_key(run):
    """The access error's report and key prompt on the screen; returns after the key."""
    screen = run.screen(run.wait_event("K", screen_has=KEY_PROMPT))
    # The report starts at the print position: row 3, after the monochrome branch's empty line.
    check(screen.row(4) == ACCESS_REPORT and screen.row(5) == "" and screen.row(6) == KEY_PROMPT,
          "report", screen)
    run.key("space")
    check(run.wait_event("E").value == 1, "end")
    check(run.finish() == 1, "exit status")


def directory_named_file(run):
    os.mkdir(run.path("CFGDAXO.DAT"))
    run.start()
    report_and_key(run)
    check(os.path.isdir(run.path("CFGDAXO.DAT")) and not os.listdir(run.path("CFGDAXO.DAT")),
          "the directory changed")
    no_leftovers(run.c_names())


def read_only_file(run):
    run.floppy_put("CFGDAXO.DAT", OLD_LINE, read_only=True)
    run.start()
    report_and_key(run)
    check(run.floppy_get("CFGDAXO.DAT") == OLD_LINE, "CFGDAXO.DAT changed")
    check(run.floppy_names() == ["CFGDAXO.DAT"], f"files: {run.floppy_names()}")


def disk_full(run):
    # No cluster free: the temporary file gets no byte, and the old file takes the new line in
    # its own cluster. The old line is as long as the new one: DOSBox's FAT driver does not
    # cut a file at a write of no bytes, as DOS does.
    run.floppy_put("CFGDAXO.DAT", b"9,9,0\r\n")
    run.floppy_fill("FILLER.BIN")
    run.start()
    check(run.wait_event("E").value == 0, "end")
    check(run.finish() == 0, "exit status")
    data = run.floppy_get("CFGDAXO.DAT")
    check(data == bytes.fromhex("372c302c300d0a"), f"CFGDAXO.DAT holds {data!r}")
    check(run.floppy_names() == ["CFGDAXO.DAT", "FILLER.BIN"], f"files: {run.floppy_names()}")


def report(message, step):
    """The fatal-error report of the output file, as redirected output holds it."""
    return f"\r\n{message} in module DAXOINTR at address 0003:{step:04}\r\n".encode()


NEW_LINE = bytes.fromhex("372c302c300d0a")  # 7,0,0: the monochrome branch's line
SAME_LENGTH_LINE = b"9,9,0\r\n"
LARGE_FILE = OLD_LINE * 640  # 5,120 bytes: ten clusters of the floppy


def file_case(setup, old, status, out=b"", drive="floppy"):
    """The monochrome branch writes CFGDAXO.DAT (redirected, so a report needs no key) on a
    drive that `setup` prepares after the old file (None: no file) is put there. A failure
    leaves the old file as it was; nothing else is left behind either way."""
    def body(run):
        if drive == "floppy":
            if old is not None:
                run.floppy_put("CFGDAXO.DAT", old)
            setup(run)
            names = run.floppy_names()
        else:
            if old is not None:
                with open(os.path.join(run.drive_d, "CFGDAXO.DAT"), "wb") as f:
                    f.write(old)
            names = sorted(os.listdir(run.drive_d))
        run.start()
        check(run.finish() == status, "exit status")
        written = run.read(run.path("OUT.TXT"))
        check(written == out, f"OUT.TXT holds {written!r}")
        if drive == "floppy":
            data, after = run.floppy_get("CFGDAXO.DAT"), run.floppy_names()
        else:
            data = run.read(os.path.join(run.drive_d, "CFGDAXO.DAT"))
            after = sorted(os.listdir(run.drive_d))
        expected = NEW_LINE if status == 0 else old
        check(data == expected, f"CFGDAXO.DAT holds {data!r}")
        check(after == sorted(set(names) | ({"CFGDAXO.DAT"} if status == 0 else set())),
              f"files: {after}")
    body.options = {"redirect": True, "floppy": drive == "floppy",
                    "read_only_drive": drive == "cdrom"}
    return body


def full_disk(run):
    run.floppy_fill("FILLER.BIN")


def full_root_directory(run):
    run.floppy_fill_root()


def read_only_helper(run):
    """A complete helper of a replace cut short, made read-only: left alone, not taken."""
    run.floppy_put("DAXO0004.TMP", b"3,4,0\r\n", read_only=True)


# Where the replace by renames cannot be had, the old file takes the new line in place. DOSBox's
# FAT driver does not cut a file at a write of no bytes (as DOS does), so a longer old file keeps
# its length: the length read back tells, the old bytes are put back and the failure reported
# with the message of what stood in the way of the replace.
FILE_CASES = {
    "disk_full_longer_line": file_case(full_disk, OLD_LINE, 1, report("Disk full", 3)),
    "disk_full_large_file": file_case(full_disk, LARGE_FILE, 1, report("Disk full", 3)),
    "root_full_no_file": file_case(full_root_directory, None, 1, report("Too many files", 1)),
    "root_full_same_length": file_case(full_root_directory, SAME_LENGTH_LINE, 0),
    "root_full_longer_line": file_case(full_root_directory, OLD_LINE, 1,
                                       report("Too many files", 3)),
    "read_only_helper_no_file": file_case(read_only_helper, None, 0),
    "read_only_drive_no_file": file_case(None, None, 1, report("Permission denied", 1),
                                         drive="cdrom"),
    "read_only_drive_old_file": file_case(None, OLD_LINE, 1, report("Permission denied", 1),
                                          drive="cdrom"),
}


# A replace cut short by a reset leaves its temporary file (DAXOxxxx.TMP, the new line) and the
# backup of the old file (DAXOxxxx.BAK); the next run brings a missing CFGDAXO.DAT back from the
# newest complete one and removes them all, even on a run that writes nothing (no F1 here).
# Each case: the files before (name: contents, age in minutes), what CFGDAXO.DAT holds after.
LEFTOVER_CASES = {
    "reset_between_renames": (
        {"DAXO1A2B.BAK": (OLD_LINE, 90), "DAXO1A2C.TMP": (b"3,4,0\r\n", 0)}, b"3,4,0\r\n"),
    "leftovers_of_several_runs": (
        {"DAXO0001.BAK": (b"1,2,0\r\n", 300), "DAXO0002.BAK": (b"5,6,0\r\n", 60),
         "DAXO0003.TMP": (b"3,4,0\r\n", 60),  # a run's new line beats its backup of one time
         "DAXO0004.TMP": (b"", 0), "DAXO0005.BAK": (b"9,9", 10)},  # neither a complete line
        b"3,4,0\r\n"),
    "target_kept": (
        {"CFGDAXO.DAT": (OLD_LINE, 90), "DAXO0001.TMP": (b"3,4,0\r\n", 0),
         "DAXO0002.BAK": (b"1,2,0\r\n", 120), "DAXOINFO.TMP": (b"x", 0)},  # not a leftover
        OLD_LINE),
}


def leftovers_case(files, expected):
    def body(run):
        now = time.time()
        for name, (data, minutes) in files.items():
            with open(run.path(name), "wb") as f:
                f.write(data)
            os.utime(run.path(name), (now - minutes * 60, now - minutes * 60))
        run.start()
        check(run.wait_event("E").value == 0, "end")
        check(run.finish() == 0, "exit status")
        data = run.read(run.path("CFGDAXO.DAT"))
        check(data == expected, f"CFGDAXO.DAT holds {data!r}")
        no_leftovers(run.c_names())
        others = {n for n in files if not LEFTOVER.fullmatch(n)} | {"CFGDAXO.DAT"}
        check(others <= set(run.c_names()), f"files: {run.c_names()}")
    return body


def redirected(run):
    os.mkdir(run.path("CFGDAXO.DAT"))
    run.start()
    end = run.wait_event("E")
    check(end.value == 1, f"end {end}")
    check(not [e for e in run.events() if e.kind == "K"], "a key was asked for")
    check(run.finish() == 1, "exit status")
    out = run.read(run.path("OUT.TXT"))
    check(out == ("\r\n" + ACCESS_REPORT + "\r\n").encode(), f"OUT.TXT holds {out!r}")


# The toolkit probe.
def toolkit(run):
    run.start()
    drawn = run.screen(run.wait_event("S", 1))
    overwritten = run.screen(run.wait_event("S", 2))
    wait = run.wait_event("W", 182)
    # Any key going down ends the wait, a shift key too; it is still held when read.
    run.key_down("Shift_L")
    try:
        end = run.wait_event("E")
    finally:
        run.key_up("Shift_L")
    screen = run.screen(end)
    check(run.finish() == 0, "exit status")

    window = drawn.region(10, 30, 5, 12)
    check(drawn.char(5, 10) == 0xC9 and drawn.char(12, 30) == 0xBC and drawn.attr(5, 10) == 0x4F,
          "double-line window in 15 on 4", drawn)
    check(drawn.text(8, 13, 27) == "Shadowed window", "window text", drawn)
    shadow = [(r, c) for r in range(6, 14) for c in range(12, 33) if r == 13 or c > 30]
    check(all(drawn.attr(r, c) == 0x08 and drawn.char(r, c) == 0xB0 for r, c in shadow),
          "shadow: grey on black over the backdrop", drawn)
    check(drawn.attr(14, 12) == 0x13 and drawn.attr(6, 33) == 0x13, "beyond the shadow", drawn)
    check(all(ch == ord("X") and a == 0x2E for row in overwritten.region(10, 30, 5, 12)
              for ch, a in row), "overwritten window", overwritten)
    check(screen.region(10, 30, 5, 12) == window, "restored in place", screen)
    check(screen.region(50, 70, 5, 12) == window, "copied to columns 50-70", screen)
    check([screen.text(r, 1, 5) for r in range(15, 18)] == ["LINE3", "LINE4", "LINE5"] and
          all(screen.char(r, c) == 0xB0 for r in range(15, 18) for c in range(6, 11)) and
          [screen.text(r, 1, 10) for r in (18, 19)] == [" " * 10] * 2,
          "scrolled up by two", screen)
    check(all(screen.attr(r, c) == 0x20 for r in (18, 19) for c in range(1, 11)),
          "freed lines in black on green", screen)
    check(screen.row(24) == "SNOW=1", "the retrace wait is on for the CGA", screen)
    # Bits 0-3: right Shift, left Shift, Ctrl, Alt.
    check(screen.row(25) == "SHIFT=0100", "shift state", screen)


def break_interrupt(run):
    """INT 1Bh, as the BIOS issues it for Ctrl+Break, is a break at the next prompt."""
    run.start()
    screen = run.screen(run.wait_event("K", screen_has=KEY_PROMPT))
    check(screen.row(1) == "NUMBER? *Break*" and screen.row(2) == KEY_PROMPT, "break", screen)
    run.key("space")
    check(run.wait_event("E").value == 1, "end")
    check(run.finish() == 1, "exit status")


def f1_trapped(run):
    """With the trap on, F1 in each shift state ends a wait as a trapped F1 and never reaches the
    BIOS keyboard buffer; a shift key going down ends a wait as a key. (Ctrl+F1 is DOSBox's own
    key-mapper key: it never reaches the emulated PC.)"""
    run.start()
    steps = [  # what is done in each wait, and how the wait should end: 1 a key, 2 a trapped F1
        ("F1", lambda: run.key("F1"), 2),
        ("Shift down", lambda: run.key_down("Shift_L"), 1),
        ("Shift+F1", lambda: run.press("F1"), 2),
        ("Alt down", lambda: (run.key_up("Shift_L"), run.key_down("Alt_L")), 1),
        ("Alt+F1", lambda: run.press("F1"), 2),
        ("x", lambda: (run.key_up("Alt_L"), run.key("x")), 1),
    ]
    for name, action, ending in steps:
        run.wait_event("W", 182)
        action()
        ended = run.wait_event("X")
        check(ended.value == ending, f"{name}: the wait ended with {ended.value}")
    end = run.wait_event("E")
    screen = run.screen(end)
    check(screen.row(1) == "KEYS 2D78", "the BIOS keyboard buffer", screen)
    check(run.finish() == 0, "exit status")


def key_reader(run):
    """The console's key reader on the real PC: an ordinary key as its character, Alt+X as the
    extended key 00h 2Dh, F1 never while the trap is on; Esc ends through programExit(3). The
    trace notes each wait for a key once: neither the Alt key going down nor the trapped F1 is
    a key read, so three keys read give three waits."""
    run.start()
    run.wait_event("K")
    run.key("x")
    run.wait_event("K", screen_has="READ 78")
    run.key("F1")
    run.key_down("Alt_L")
    run.press("x")
    run.key_up("Alt_L")
    run.wait_event("K", screen_has="READ 78 00 2D")
    run.key("Escape")
    end = run.wait_event("E")
    screen = run.screen(end)
    check(screen.row(1) == "READ 78 00 2D", "the keys read", screen)
    check(end.value == 3 and end.extra == [0], f"end {end}")
    check(run.finish() == 3, "exit status")
    waits = [e for e in run.events() if e.kind == "K"]
    check(len(waits) == 3, f"{len(waits)} waits for a key noted: {waits}")


def midnight(run):
    """A wait that starts 20 ticks before midnight lasts its 55 ticks, the count going back to 0
    on the way."""
    ticks_per_day = 0x1800B0
    run.start()
    check(run.wait_event("W").value == 55, "a wait of 3 seconds")
    check(run.wait_event("X").value == 0, "the wait did not time out")
    screen = run.screen(run.wait_event("E"))
    check(screen.row(1).startswith("TICKS "), "the tick count", screen)
    now = int(screen.row(1).split()[1], 16)
    check(now < ticks_per_day - 20, f"the count {now:X} did not start again at midnight", screen)
    check(55 <= now + 20 <= 57, f"the wait lasted {now + 20} ticks", screen)
    check(run.finish() == 0, "exit status")


def critical_abort(run):
    """The INT 24h handler fails what may be failed, else ignores what may be ignored; where DOS
    allows neither, it ends the program itself, and the handler has put INT 09h and 1Bh back."""
    run.start()
    check(run.finish() == 0, "exit status")
    out = run.read(run.path("OUT.TXT"))
    check(out == b"AL 3 0 3\r\n", f"OUT.TXT holds {out!r}")


def symbol_address(run, program, name):
    """The address of a symbol of a program's image, from nm."""
    import subprocess
    out = subprocess.run(["nm", run.build_path(program + ".elf")], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == name:
            return int(fields[0], 16)
    raise RunFailed(f"{program}.elf has no {name}")


def slots(run):
    run.start()
    end = run.wait_event("E")
    check(end.value == 1, f"end {end}")
    screen = run.screen(end)
    saved = int(screen.text(1, 7, 8).strip("\u2550"))
    heap = int(screen.text(2, 6, 10).split()[0])
    # A save of the whole screen takes 4000 bytes and a 2-byte block header; first fit wastes
    # nothing, and the heap runs from the end of .bss to 8 KiB below the stack (DOS starts it
    # at the top of the segment; the frames of the start-up calls lie above it, dosMain's with
    # the locals of the probes it holds).
    bss_end = symbol_address(run, "TOOLTEST", "__bss_end")
    top = 0xFFFC - 0x2000 - bss_end
    check(saved == heap // 4002 and top - 1024 <= heap <= top,
          f"{saved} saves in a heap of {heap}, not about {top}", screen)
    check(run.finish() == 1, "exit status")
    out = run.read(run.path("OUT.TXT"))
    check(out == b"\r\nOut of memory in module TOOLTEST at address 0010:0302\r\n",
          f"OUT.TXT holds {out!r}")


# The toolkit demo built with the kit (SCRDTEST.COM: SCRDEMO.COM with the trace).
DEMO_CARDS = {"cga": "CGA", "vgaonly": "ColorVGA", "hercules": "MDPA"}
DEMO_POPUP = "This pop-up covers a saved region."


def demo_case(machine):
    def body(run):
        run.start()
        drawn = run.screen(run.wait_event("K", screen_has="Alt+key decoder"))
        check(drawn.row(1) == " screentools demo        video card: " + DEMO_CARDS[machine],
              "title", drawn)
        check(all(drawn.attr(r, c) == 0x70 for r in (1, 24) for c in range(1, 81)),
              "both bars black on white", drawn)
        check(drawn.char(2, 1) == 0xB0 and drawn.attr(2, 1) == 0x19, "the shaded desktop", drawn)
        # The shift state window: single line, black on white, its shadow two columns wide to
        # the right and a row below, grey on black over the desktop's shading.
        check(drawn.char(3, 3) == 0xDA and drawn.char(12, 36) == 0xD9 and drawn.attr(3, 3) == 0x70,
              "single-line window", drawn)
        shadow = [(r, c) for r in range(4, 14) for c in range(5, 39) if r == 13 or c > 36]
        check(all(drawn.attr(r, c) == 0x08 and drawn.char(r, c) == 0xB0 for r, c in shadow),
              "shadow of the shift state window", drawn)
        check(drawn.attr(14, 5) == 0x19 and drawn.attr(3, 37) == 0x19, "beyond the shadow", drawn)
        # The Alt+key window: double line, bright white on cyan.
        check(drawn.char(3, 41) == 0xC9 and drawn.char(12, 76) == 0xBC and drawn.attr(3, 41) == 0x3F,
              "double-line window", drawn)
        check(drawn.text(7, 4, 35).rstrip() == " 3  Alt          -", "Alt not held", drawn)

        run.key("alt+x")
        decoded = run.screen(run.wait_event("K", screen_has='AltKeyChar   "X"'))
        check(decoded.text(5, 43, 60).rstrip() == "Key string   00 2D", "Alt+X's key string",
              decoded)
        check(decoded.text(7, 4, 35).rstrip() == " 3  Alt          held" and
              all(decoded.attr(7, c) == 0x4F for c in range(4, 36)),
              "Alt held, highlighted", decoded)
        check(decoded.text(20, 5, 37) == 'key string 00 2D   AltKeyChar "X"', "the key log",
              decoded)

        run.key("F2")
        popup = run.screen(run.wait_event("K", screen_has=DEMO_POPUP))
        check(popup.char(7, 20) == ord("*") and popup.char(14, 60) == ord("*") and
              popup.attr(7, 20) == 0x4F, "the pop-up's outline", popup)
        check(popup.text(9, 23, 56) == DEMO_POPUP, "the pop-up's text", popup)
        popup_shadow = [(r, c) for r in range(8, 16) for c in range(22, 63) if r == 15 or c > 60]
        check(all(popup.attr(r, c) == 0x08 for r, c in popup_shadow), "the pop-up's shadow", popup)

        run.key("F2")
        restored = run.screen(run.wait_event("K", screen_has=lambda s: not s.contains(DEMO_POPUP)))
        check(restored.data[:4000] == decoded.data[:4000], "the screen given back as it was",
              restored)

        # The widgets in one look on every card: the list's selection by attribute (reverse on
        # the monochrome one), each answer in a message box, the screen given back after them.
        body, selection = (0x07, 0x70) if machine == "hercules" else (0x70, 0x1F)
        run.key("F3")
        listed = run.screen(run.wait_event("K", screen_has="Colours"))
        check(listed.text(7, 31, 50) == " Black              " and
              all(listed.attr(7, c) == selection for c in range(31, 51)) and
              listed.attr(8, 31) == body and listed.char(14, 51) == 0x19,
              "the list with Black selected and more below", listed)
        run.key("Down", "Down", "Return")
        run.wait_event("K", screen_has="You chose Green, number 2")
        run.key("Return", "F4")
        run.wait_event("K", screen_has="A year, digits only:")
        run.key("ctrl+u")
        run.type("2x024\n")
        run.wait_event("K", screen_has="The year typed: 2024")
        run.key("Return", "F5")
        run.wait_event("K", screen_has="Do you like it?")
        run.key("y")
        run.wait_event("K", screen_has="Glad to hear it.")
        run.key("Return")
        after = run.screen(run.wait_event("K", screen_has=lambda s: not s.contains("Glad")))
        check(after.data[:4000] == decoded.data[:4000], "the screen given back after the widgets",
              after)

        run.key("Escape")
        end = run.wait_event("E")
        check(end.value == 0, f"end {end}")
        check(run.screen(end).rows() == [""] * 25, "the screen cleared at the end", run.screen(end))
        check(run.finish() == 0, "exit status")
    return body


def demo_product(run):
    """SCRDEMO.COM itself, without the trace: Esc, typed until it ends, ends it with status 0."""
    run.start()
    deadline = time.monotonic() + 30
    while not os.path.exists(run.path("STATUS.TXT")) and time.monotonic() < deadline:
        run.key("Escape")
        time.sleep(0.5)
    check(run.finish() == 0, "exit status")


# A program built with the kit (ARGSTEST.COM) and its command line.
def kit_arguments(run):
    run.start()
    end = run.wait_event("E")
    check(end.value == 0, f"end {end}")
    screen = run.screen(end)
    check(screen.rows()[:6] == ["ARGC 4", "[C:\\ARGSTEST.COM]", "[one]", "[two]", "[/3]", "[(null)]"],
          "the arguments", screen)
    check(run.finish() == 0, "exit status")


def kit_main_returns(run):
    """main's value is the exit status of a program that ends without the console."""
    run.start()
    check(run.wait_event("E").value == 2, "end")
    check(run.finish() == 2, "exit status")


def kit_stack_within_limit(run):
    """Recursion that stays within the stack the check leaves a program's functions (about 4
    KiB below the kit's own frames: 60 levels of some 60 bytes) goes on unchecked."""
    run.start()
    end = run.wait_event("E")
    check(end.value == 0, f"end {end}")
    screen = run.screen(end)
    check(screen.row(1) == "RECURSED DEEP" and screen.row(2) == "ARGC 3", "the recursion", screen)
    check(run.finish() == 0, "exit status")


def kit_stack_overflow(run):
    """Recursion deeper than the stack holds ends through the fatal-error path, with the report
    of its own, before the stack runs into the heap (which would overwrite the program)."""
    run.start()
    check(run.finish() == 1, "exit status")
    out = run.read(run.path("OUT.TXT"))
    check(out == b"\r\nOut of stack space in module ARGSTEST at address 0030:0003\r\n",
          f"OUT.TXT holds {out!r}")


CASES = {f"machine_{m}": ("DAXOTEST", m, machine_case(m), {"vectors": True}) for m in ADAPTERS}
CASES.update({
    "product_hercules": ("DAXOINTR", "hercules", product, {}),
    "colour_setup": ("DAXOTEST", "vgaonly", colour_setup, {"keys": True}),
    "dialogue_errors": ("DAXOTEST", "vgaonly", dialogue_errors, {"keys": True}),
    "key_ends_offer": ("DAXOTEST", "vgaonly", key_ends_offer, {"keys": True}),
    "ctrl_c_at_prompt": ("DAXOTEST", "vgaonly", break_at_prompt("ctrl+c"),
                         {"keys": True, "vectors": True}),
    "break_interrupt": ("TOOLTEST", "vgaonly", break_interrupt,
                        {"keys": True, "arguments": "BREAK", "vectors": True}),
    "directory_named_file": ("DAXOTEST", "hercules", directory_named_file,
                             {"keys": True, "vectors": True}),
    "read_only_file": ("DAXOTEST", "hercules", read_only_file, {"keys": True, "floppy": True}),
    "disk_full": ("DAXOTEST", "hercules", disk_full, {"floppy": True}),
    "redirected": ("DAXOTEST", "hercules", redirected, {"redirect": True}),
    **{name: ("DAXOTEST", "hercules", body, body.options) for name, body in FILE_CASES.items()},
    **{name: ("DAXOTEST", "vgaonly", leftovers_case(*case), {})
       for name, case in LEFTOVER_CASES.items()},
    "toolkit_cga": ("TOOLTEST", "cga", toolkit, {"keys": True}),
    "midnight": ("TOOLTEST", "vgaonly", midnight, {"arguments": "MIDNIGHT", "vectors": True}),
    "critical_abort": ("TOOLTEST", "vgaonly", critical_abort,
                       {"arguments": "CRITICAL", "redirect": True, "vectors": True}),
    "f1_trapped": ("TOOLTEST", "vgaonly", f1_trapped, {"keys": True, "arguments": "TRAP"}),
    "key_reader": ("TOOLTEST", "vgaonly", key_reader, {"keys": True, "arguments": "READ"}),
    "toolkit_slots": ("TOOLTEST", "vgaonly", slots,
                      {"arguments": "SLOTS", "redirect": True, "vectors": True}),
    "demo_product": ("SCRDEMO", "vgaonly", demo_product,
                     {"keys": True, "programs": "DAXO_DOS_KIT_PROGRAMS"}),
})
CASES.update({
    "kit_arguments": ("ARGSTEST", "vgaonly", kit_arguments,
                      {"arguments": "one   two /3", "programs": "DAXO_DOS_KIT_TESTS"}),
    "kit_main_returns": ("ARGSTEST", "vgaonly", kit_main_returns,
                         {"arguments": "RETURN", "programs": "DAXO_DOS_KIT_TESTS"}),
    "kit_stack_within_limit": ("ARGSTEST", "vgaonly", kit_stack_within_limit,
                               {"arguments": "RECURSE 60", "programs": "DAXO_DOS_KIT_TESTS"}),
    "kit_stack_overflow": ("ARGSTEST", "vgaonly", kit_stack_overflow,
                           {"arguments": "RECURSE", "redirect": True,
                            "programs": "DAXO_DOS_KIT_TESTS"}),
})
CASES.update({f"demo_{m}": ("SCRDTEST", m, demo_case(m),
                            {"keys": True, "programs": "DAXO_DOS_KIT_PROGRAMS",
                             "vectors": m == "cga"})
              for m in DEMO_CARDS})


# The kit's runner, as a user runs it: screentools-dos-run PROGRAM.COM with a key script.
def run_runner(*arguments):
    kit = os.environ.get("DAXO_DOS_KIT_DIR")
    if not kit:
        raise RunFailed("DAXO_DOS_KIT_DIR is not set")
    done = subprocess.run([os.path.join(kit, "screentools-dos-run"), *arguments],
                          capture_output=True, text=True, timeout=150)
    return done.returncode, done.stdout, done.stderr


def program(name):
    return os.path.join(os.path.abspath(os.environ["DAXO_DOS_BUILD_DIR"]), name + ".COM")


def runner_colour_setup():
    """Keys at their ticks and typed text into the intro's dialogue, on a drive of one's own:
    the file it writes is there after the run, and nothing of the run's own is left."""
    with tempfile.TemporaryDirectory() as drive:
        status, out, err = run_runner("--keys", '@20 F1 "7" Enter "1" Enter', "--drive", drive,
                                      "--attrs", program("DAXOTEST"))
        check(status == 0, f"status {status}: {err}\n{out}")
        lines = out.split("\n")
        check(lines[0] == "--- final screen ---" and lines[26] == "--- attributes ---",
              f"the parts: {out}")
        check(lines[11].strip() == "Loading  DAXO", f"the banner: {out}")
        check(lines[27 + 10].split()[31:50] == ["70"] * 19, f"the banner's attributes: {out}")
        check(sorted(os.listdir(drive)) == ["CFGDAXO.DAT"], f"files: {os.listdir(drive)}")
        with open(os.path.join(drive, "CFGDAXO.DAT"), "rb") as f:
            data = f.read()
        check(data == b"7,1,0\r\n", f"CFGDAXO.DAT holds {data!r}")


def runner_cases():
    """The product without the trace: the screen it ends with (the banner alone), from the dump
    after it; a status of main's
    own; a fatal error's report on standard output; a program left waiting for a key; a script
    that cannot be read."""
    status, out, err = run_runner("--machine", "hercules", program("DAXOINTR"))
    check(status == 0, f"status {status}: {err}")
    lines = out.split("\n")
    check(len(lines) == 26 and lines[10].strip() == "Loading  DAXO" and
          lines[11].strip() == "Please wait" and not "".join(lines[:9] + lines[13:]).strip(),
          f"the screen: {out}")
    kit_tests = os.environ["DAXO_DOS_KIT_TESTS"]
    status, out, err = run_runner(os.path.join(kit_tests, "ARGSTEST.COM"), "RETURN")
    check(status == 2, f"status {status}: {err}")
    status, out, err = run_runner("--redirected", os.path.join(kit_tests, "ARGSTEST.COM"),
                                  "RECURSE")
    check(status == 1 and out.startswith(
        "--- standard output ---\n\nOut of stack space in module ARGSTEST at address 0030:0003\n"
        "--- final screen ---\n"), f"status {status}: {err}\n{out}")
    status, out, err = run_runner("--keys", "@20 F1", program("DAXOTEST"))
    check(status == 124 and FOREGROUND_PROMPT.rstrip() in out.split("\n")[11],
          f"status {status}: {err}\n{out}")
    status, out, err = run_runner("--keys", "@20 F1 Bogus", program("DAXOTEST"))
    check(status == 125 and "character 8: unknown key name 'Bogus'" in err,
          f"status {status}: {err}")


RUNNER_CASES = {"runner_colour_setup": runner_colour_setup, "runner_cases": runner_cases}


def main():
    if sys.argv[1:] == ["--list"]:
        print(";".join([*CASES, *RUNNER_CASES]))
        return 0
    if len(sys.argv) != 2 or sys.argv[1] not in {**CASES, **RUNNER_CASES}:
        print("usage: dos_cases.py CASE; cases:", " ".join([*CASES, *RUNNER_CASES]))
        return 2
    name = sys.argv[1]
    try:
        if name in RUNNER_CASES:
            RUNNER_CASES[name]()
        else:
            program, machine, body, options = CASES[name]
            run_case(name, program, machine, body, **options)
    except RunFailed as failure:
        print("FAIL", name + ":", failure)
        return 1
    print("PASS", name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
