"""The targets of the benchmark and their verdicts, from measurements alone.

make_table.py measures and renders; this module only judges, so that the judging can be checked
on recorded or made-up measurements without timing anything (bench/judging_test.py).

Measurements come as `results`: a label ("SCENARIO/WHO", WHO one of ours, package, peer, line,
sleep) to the records of its runs in the order they ran, each a dict of figure to
value. Runs of the same index under two labels ran in the same round (the short scenarios take
turns run by run) or side by side (the 3- and 4-second ones), so a ratio of two programs is
the median of the ratios of their paired runs: a moment of load that slows one round slows both
sides of it. `traces` holds, per WHO and scenario, the figures counted from a system-call trace
of one run (trace_figures).
"""
import statistics

TICK_MS = 65536 / 1193182 * 1000  # one tick of the PC's 18.2 Hz timer
OFFER_TICKS = 73
MONOCHROME_TICKS = 55

# Start-up targets: against the ncurses program and the one-line program, and for the build
# that links the system's shared libraries (as the Debian package does) against the ncurses
# program.
STARTUP_PEER = 0.90
STARTUP_LINE = 1.50
PACKAGE_STARTUP_PEER = 1.00
RESPONSE_MS = 1.0
WAIT_ERROR_MS = 2.0

# The bytes a screen cannot go below, counted by hand for what it shows: the first colour
# screen (colour set, the screen erased, one absolute move to the adapter line, the offer line
# by a line feed and a move left, the cursor hidden) and the whole colour run without keys or
# with a character key (that screen, then the banner on an erased screen and the terminal given
# back: attributes off, cursor shown, the prompt's row). A whole run may come within 5% of its
# floor.
FIRST_SCREEN_FLOOR = 98
WHOLE_RUN_FLOOR = 214
WHOLE_RUN_MARGIN = 1.05

# The screens each run means to show, each a frame that may take one write call: the first
# screen and the banner; with F1 also the dialogue, each answer's screen and the answer shown
# before the file goes to disk; in monochrome the adapter line before the file, the message and
# the banner.
INTENDED_FRAMES = {"colour-idle": 2, "colour-key": 2, "colour-f1": 5, "mono": 3}

# A sleeping call that returns this long before the wait's end woke the program for nothing
# (the closing short poll that keeps a wait on time ends within it).
EARLY_WAKE_MS = 100

STARTUP_SCENARIOS = [("colour, character key", "colour-key"),
                     ("colour, F1 and dialogue", "colour-f1"), ("colour, no keys", "colour-idle"),
                     ("monochrome", "mono")]

# The screens whose bytes are compared: (label, scenario, figure).
SCREENS = [
    ("first colour screen (adapter line, F1 offer)", "colour-key", "first_screen_bytes"),
    ("F1 -> dialogue and first prompt", "colour-f1", "dialogue_bytes"),
    ("first answer -> second prompt", "colour-f1", "second_prompt_bytes"),
    ("character key -> banner, end", "colour-key", "last_screen_bytes"),
    ("last answer -> banner, end", "colour-f1", "last_screen_bytes"),
    ("offer wait over -> banner, end", "colour-idle", "last_screen_bytes"),
    ("monochrome screen (adapter line, message)", "mono", "first_screen_bytes"),
    ("monochrome wait over -> banner, end", "mono", "last_screen_bytes"),
]
RUNS = [("colour, no keys", "colour-idle"), ("colour, character key", "colour-key"),
        ("colour, F1 and dialogue", "colour-f1"), ("monochrome", "mono")]
FLOORS = {"first colour screen (adapter line, F1 offer)": FIRST_SCREEN_FLOOR,
          "whole run, colour, no keys": WHOLE_RUN_FLOOR,
          "whole run, colour, character key": WHOLE_RUN_FLOOR}

OK, MISSED = "ok", "MISSED"


def values(records, name, finished_only=False):
    return [r[name] for r in records
            if name in r and not (finished_only and "unfinished" in r)]


def median(xs):
    return statistics.median(xs) if xs else None


def paired_ratio(ours, theirs):
    """The median of the ratios of runs taken together; None without a pair."""
    pairs = [a / b for a, b in zip(ours, theirs) if b]
    return median(pairs)


def spread(xs, digits=2):
    if not xs:
        return "not measured"
    fmt = f"{{:.{digits}f}}"
    return f"{fmt.format(median(xs))} [{fmt.format(min(xs))}-{fmt.format(max(xs))}]"


def ratio(x):
    return f"{x:.2f}x" if x is not None else "-"


def verdict(ok):
    return OK if ok else MISSED


class Row:
    def __init__(self, cells, verdict_text):
        self.cells = [str(c) for c in cells]
        self.verdict = verdict_text

    def render(self):
        return self.cells + [self.verdict]


def judge_times(results):
    """Rows: start-up, responses, CPU and waits."""
    def got(label, name):
        return values(results.get(label, []), name)

    rows = []
    # The one-line program runs in the rounds of the short scenarios, kept under each.
    line = got("colour-key/line", "startup_ms") + got("colour-f1/line", "startup_ms")
    rows.append(Row(["start-up of the one-line program (ms)", spread(line), "-", "-", "-", "-"],
                    ""))
    for label, scenario in STARTUP_SCENARIOS:
        ours = got(f"{scenario}/ours", "startup_ms")
        peer = got(f"{scenario}/peer", "startup_ms")
        package = got(f"{scenario}/package", "startup_ms")
        to_peer = paired_ratio(ours, peer)
        # The short runs share rounds with the one-line program; each long run had one run of
        # it right before, in the same harness (reference_startup_ms).
        to_line = paired_ratio(ours, got(f"{scenario}/line", "startup_ms")) \
            if scenario in ("colour-key", "colour-f1") else \
            paired_ratio(ours, got(f"{scenario}/ours", "reference_startup_ms"))
        ok = to_peer is not None and to_line is not None and to_peer <= STARTUP_PEER and \
            to_line <= STARTUP_LINE
        rows.append(Row([f"start-up to adapter line, {label} (ms)", spread(ours), spread(peer),
                         ratio(to_peer), ratio(to_line),
                         f"<= {STARTUP_PEER:.2f}x ncurses, <= {STARTUP_LINE:.1f}x one-line"],
                        verdict(ok)))
        package_ratio = paired_ratio(package, peer)
        rows.append(Row([f"... the package build, {label} (ms)", spread(package), spread(peer),
                         ratio(package_ratio), "-", f"<= {PACKAGE_STARTUP_PEER:.2f}x ncurses"],
                        verdict(package_ratio is not None and
                                package_ratio <= PACKAGE_STARTUP_PEER)))
    for label, scenario, name, against_peer in [
            ("F1 -> dialogue title (ms)", "colour-f1", "key_ms", False),
            ("character key -> banner (ms)", "colour-key", "key_ms", False),
            ("last answer -> banner (ms)", "colour-f1", "answer_ms", True)]:
        ours = got(f"{scenario}/ours", name)
        peer = got(f"{scenario}/peer", name)
        to_peer = paired_ratio(ours, peer)
        if against_peer:
            # The same work on both sides: the answer, a durable replace of the file, the banner.
            target, ok = "<= ncurses", to_peer is not None and to_peer <= 1
        else:
            target = f"< {RESPONSE_MS:g} ms median"
            ok = bool(ours) and median(ours) < RESPONSE_MS
        rows.append(Row([label, spread(ours), spread(peer), ratio(to_peer), "-", target],
                        verdict(ok)))
    ours = got("colour-idle/ours", "cpu_ms")
    peer = got("colour-idle/peer", "cpu_ms")
    sleeping = got("sleep-reference/sleep", "cpu_ms")
    to_peer = paired_ratio(ours, peer)
    rows.append(Row(["CPU of the whole run with the idle 4-second offer (ms)", spread(ours),
                     spread(peer), ratio(to_peer), f"sleep 4: {spread(sleeping)}", "<= ncurses"],
                    verdict(to_peer is not None and to_peer <= 1)))
    for label, scenario, ticks in [("offer wait, offer -> banner (ms)", "colour-idle",
                                    OFFER_TICKS),
                                   ("monochrome wait, message -> banner (ms)", "mono",
                                    MONOCHROME_TICKS)]:
        exact = ticks * TICK_MS
        cells, ok = [], False
        for who in ("ours", "peer"):
            errors = [w - exact for w in got(f"{scenario}/{who}", "wait_ms")]
            worst = max(errors, key=abs) if errors else None
            cells.append(f"{median(errors):+.1f} (worst {worst:+.1f})" if errors else "-")
            if who == "ours":
                ok = bool(errors) and all(abs(e) <= WAIT_ERROR_MS for e in errors)
        rows.append(Row([f"{label}, error against {ticks} ticks = {exact:.2f}", cells[0],
                         cells[1], "-", "-", f"within {WAIT_ERROR_MS:g} ms"], verdict(ok)))
    return rows


def judge_bytes(results):
    """Rows: the bytes of each screen and of each whole run, against the ncurses program's and
    the floor where it is known."""
    def med(label, name):
        return median(values(results.get(label, []), name, finished_only=True))

    rows = []
    for label, scenario, name in SCREENS + [(f"whole run, {l}", s, "bytes") for l, s in RUNS]:
        ours, peer = med(f"{scenario}/ours", name), med(f"{scenario}/peer", name)
        floor = FLOORS.get(label)
        limit = None if floor is None else (
            floor if label.startswith("first") else floor * WHOLE_RUN_MARGIN)
        target = "<= ncurses" + ("" if floor is None else
                                 f", <= {limit:.0f} (floor {floor})")
        ok = ours is not None and peer is not None and ours <= peer and \
            (limit is None or ours <= limit)
        rows.append(Row([label, "not measured" if ours is None else f"{ours:.0f}",
                         "not measured" if peer is None else f"{peer:.0f}",
                         "-" if floor is None else f"{floor}",
                         ratio(ours / peer if ours is not None and peer else None), target],
                        verdict(ok)))
    return rows


def judge_runs(results, traces):
    """Rows per run: bytes, changed cells, updates, write calls to the terminal (from the run's
    trace) per intended frame, memory."""
    rows = []
    for label, scenario in RUNS:
        writes = [traces.get(who, {}).get(scenario, {}).get("terminal_writes")
                  for who in ("ours", "peer")]
        ms = []
        for who in ("ours", "peer"):
            rs = [r for r in results.get(f"{scenario}/{who}", []) if "unfinished" not in r]
            ms.append({k: median(values(rs, k)) for k in rs[0]} if rs else None)
        if any(m is None for m in ms) or any(w is None for w in writes):
            rows.append(Row([label] + ["not measured"] + ["-"] * 7, MISSED))
            continue
        frames = INTENDED_FRAMES[scenario]
        per_frame = [w / frames for w in writes]
        rss = paired_ratio(values(results[f"{scenario}/ours"], "rss_kb", True),
                           values(results[f"{scenario}/peer"], "rss_kb", True))
        missed = []
        if per_frame[0] > 1:
            missed.append("writes")
        if rss is None or rss > 1:
            missed.append("memory")
        rows.append(Row([label, " / ".join(f"{m['bytes']:.0f}" for m in ms),
                         " / ".join(f"{m['cells']:.0f}" for m in ms),
                         " / ".join(f"{m['updates']:.0f}" for m in ms), f"{frames}",
                         " / ".join(f"{w:.0f}" for w in writes),
                         " / ".join(f"{p:.2f}" for p in per_frame),
                         " / ".join(f"{m['rss_kb']:.0f}" for m in ms)],
                        OK if not missed else MISSED + " " + ", ".join(missed)))
    return rows


def judge_traces(traces):
    """Rows from the traced idle colour run of each program: system calls before the first frame
    and sleeping calls that ended well before the idle offer did."""
    ours = traces.get("ours", {}).get("colour-idle")
    peer = traces.get("peer", {}).get("colour-idle")
    rows = []
    for label, name, target in [
            ("system calls before the first frame", "before_first_frame", "<= ncurses"),
            ("early wake-ups during the idle offer", "early_wakeups", "<= ncurses, 0")]:
        a = None if ours is None else ours.get(name)
        b = None if peer is None else peer.get(name)
        ok = a is not None and b is not None and a <= b and (name != "early_wakeups" or a == 0)
        rows.append(Row([label, "-" if a is None else a, "-" if b is None else b, target],
                        verdict(ok)))
    return rows


def missed_rows(sections):
    """The labels of every row that missed its target."""
    return [row.cells[0] for _, _, rows in sections for row in rows
            if row.verdict.startswith(MISSED)]


def exit_status(sections, failed_runs, report_only):
    """Non-zero for a missed target or a failed run, unless only a report is asked for."""
    if failed_runs:
        return 1
    return 0 if report_only or not missed_rows(sections) else 1


def trace_figures(lines, offer_text_at=None):
    """Counts from `strace -f -ttt -T` lines of one run: the system calls before the first write
    to the terminal (standard output), and the sleeping calls (poll, ppoll, select, pselect,
    nanosleep, epoll_wait) that ended more than EARLY_WAKE_MS before the last write of the
    idle offer's end (the banner)."""
    calls = []
    for line in lines:
        parts = line.split(None, 2)
        if len(parts) < 3 or parts[2].startswith(("---", "+++", "<...")):
            continue
        try:
            start = float(parts[1])
        except ValueError:
            continue
        text = parts[2]
        name = text.split("(", 1)[0]
        duration = 0.0
        if text.endswith(">") and "<" in text:
            try:
                duration = float(text[text.rindex("<") + 1:-1])
            except ValueError:
                duration = 0.0
        calls.append((name, start, start + duration, text))
    # The program's own calls begin after the exec that started it.
    first_exec = next((i for i, c in enumerate(calls) if c[0] == "execve"), -1)
    calls = calls[first_exec + 1:]
    writes = [i for i, c in enumerate(calls)
              if c[0] in ("write", "writev") and c[3].startswith(c[0] + "(1,")]
    if not writes:
        return {}
    before = writes[0]
    banner_end = calls[writes[-1]][1]
    sleeping = ("poll", "ppoll", "select", "pselect6", "nanosleep", "clock_nanosleep",
                "epoll_wait", "epoll_pwait")
    early = sum(1 for name, start, end, _ in calls[writes[0]:writes[-1]]
                if name in sleeping and end < banner_end - EARLY_WAKE_MS / 1000)
    return {"before_first_frame": before, "early_wakeups": early, "terminal_writes": len(writes)}
