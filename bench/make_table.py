#!/usr/bin/env python3
"""Runs the benchmarks of the native programs and prints one table.

    make_table.py BUILD_DIR [--runs N] [--markdown FILE]

Each scenario runs N times on a fresh 80x25 pseudo-terminal in a fresh temporary directory
(bench/bench_runs.cpp), for the intro and for an ncurses program drawing the same screens
(bench/ncurses_peer.cpp); every figure is given as median [min-max] beside the ncurses
program's and the one-line program's from the same invocation. The toolkit routines run
in-process under Google Benchmark.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

TICK_MS = 65536 / 1193182 * 1000  # one tick of the PC's 18.2 Hz timer
OFFER_TICKS = 73
MONOCHROME_TICKS = 55


def start_scenario(build, scenario, runs, program, write_counter, warm_up=False, env=()):
    command = [os.path.join(build, "bench", "daxobench")] + (["--warm-up"] if warm_up else [])
    for setting in env:
        command += ["--env", setting]
    command += [scenario, str(runs), program]
    if write_counter:
        command.append(os.path.join(build, "bench", "bench_write_counter.so"))
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def collect_scenario(process):
    stdout, stderr = process.communicate()
    records, failures, unfinished = [], [], []
    for line in stdout.splitlines():
        fields = dict(pair.split("=", 1) for pair in line.split())
        if fields.get("ok") != "1":
            failures.append(fields.get("error", "?").replace("_", " "))
            continue
        if "unfinished" in fields:
            # Its figures up to the point it reached count; whole-run figures do not exist.
            unfinished.append(fields.pop("unfinished").replace("_", " "))
            fields["unfinished"] = "1"
        records.append({k: float(v) for k, v in fields.items() if k != "scenario"})
    if process.returncode not in (0, 1) or stderr.strip():
        failures.append(stderr.strip() or f"harness exit status {process.returncode}")
    return records, failures, unfinished


def terminfo_without_alternate_screen(build):
    """A terminfo directory whose xterm-256color and vt100 have no smcup/rmcup, for the ncurses
    program: it would otherwise draw on the alternate screen and take its banner away at the
    end, where the intro leaves it on the screen."""
    directory = os.path.abspath(os.path.join(build, "bench", "terminfo"))
    os.makedirs(directory, exist_ok=True)
    for name in ("xterm-256color", "vt100"):
        source = subprocess.run(["infocmp", "-1x", name], capture_output=True, text=True,
                                check=True).stdout
        kept = "\n".join(line for line in source.splitlines()
                         if not line.strip().startswith(("smcup=", "rmcup=")))
        subprocess.run(["tic", "-x", "-o", directory, "-"], input=kept, text=True, check=True,
                       capture_output=True)
    return directory


def values(records, name):
    return [r[name] for r in records if name in r]


def finished(records):
    return [r for r in records if "unfinished" not in r]


def median(xs):
    return statistics.median(xs) if xs else None


def spread(xs, digits):
    if not xs:
        return "not measured"
    fmt = f"{{:.{digits}f}}"
    return f"{fmt.format(median(xs))} [{fmt.format(min(xs))}-{fmt.format(max(xs))}]"


def verdict(ok):
    return "ok" if ok else "MISSED"


class Table:
    def __init__(self):
        self.sections = []

    def section(self, title, header):
        self.sections.append((title, header, []))

    def row(self, *cells):
        self.sections[-1][2].append([str(c) for c in cells])

    def render(self, markdown=False):
        self.markdown = markdown
        out = []
        for title, header, rows in self.sections:
            out.append("")
            out.append(f"### {title}" if self.markdown else f"== {title}")
            if self.markdown:
                out.append("| " + " | ".join(header) + " |")
                out.append("|" + "|".join("---" for _ in header) + "|")
                for r in rows:
                    out.append("| " + " | ".join(r) + " |")
            else:
                widths = [max(len(x) for x in col) for col in zip(header, *rows)]
                for r in [header] + rows:
                    out.append("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        return "\n".join(out)


TOOLKIT_LABELS = {
    "BM_setRegionAttributes": "setRegionAttributes, 80x25 (2000 cells)",
    "BM_SaveRegion": "SaveRegion, 80x25 (2000 cells)",
    "BM_RestoreRegion": "RestoreRegion, 80x25 (2000 cells)",
    "BM_SaveAndRestoreRegion": "SaveRegion + RestoreRegion (2 x 2000 cells)",
    "BM_DrawBox": "DrawBox outline 80x23 (202 cells)",
}


def toolkit_rows(build):
    binary = os.path.join(build, "bench", "toolkit_bench")
    if not os.path.exists(binary):
        return None
    done = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=5",
                           "--benchmark_report_aggregates_only=true",
                           "--benchmark_min_time=0.2"], capture_output=True, text=True)
    if done.returncode != 0:
        return [("toolkit_bench failed", done.stderr.strip()[-200:], "", "")]
    report = json.loads(done.stdout)
    by_name = {}
    for b in report["benchmarks"]:
        by_name.setdefault(b["run_name"], {})[b.get("aggregate_name", "")] = b
    rows = []
    for name, aggregates in by_name.items():
        med, dev = aggregates.get("median"), aggregates.get("stddev")
        if med is None:
            continue
        ns = med["real_time"] if med["time_unit"] == "ns" else med["real_time"] * 1000
        rate = med.get("cells_per_second", med.get("items_per_second", 0))
        spread_pct = 100 * dev["real_time"] / med["real_time"] if dev and med["real_time"] else 0
        rows.append((TOOLKIT_LABELS.get(name, name), f"{ns / 1000:.2f}", f"{rate / 1e6:.1f}", f"{spread_pct:.1f}"))
    return rows


def note_outcome(label, count, outcome, results, problems, notes):
    records, failures, unfinished = outcome
    results.setdefault(label, []).extend(records)
    for f in sorted(set(failures)):
        problems.append(f"{label}: {failures.count(f)} of {count} runs failed: {f}")
    for u in sorted(set(unfinished)):
        notes.append(f"{label}: {unfinished.count(u)} of {count} runs could not be taken "
                     f"to their end, so their output, CPU and memory are not given: {u}")


def med(results, label, name, finished_only=False):
    rs = results.get(label, [])
    return median(values(finished(rs) if finished_only else rs, name))


def ratio_text(ours, theirs, digits=2):
    return f"{ours / theirs:.{digits}f}x" if ours is not None and theirs else "-"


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=15, help="runs of each short scenario")
    parser.add_argument("--long-runs", type=int, default=7,
                        help="runs of each 3- and 4-second scenario")
    parser.add_argument("--markdown", metavar="FILE",
                        help="also write the table as Markdown to FILE")
    options = parser.parse_args()
    build, runs, long_runs = options.build, options.runs, options.long_runs
    intro = next((p for p in (os.path.join(build, "tools", "daxointr"),
                              os.path.join(build, "daxointr")) if os.path.exists(p)),
                 os.path.join(build, "tools", "daxointr"))
    peer = os.path.join(build, "bench", "bench_ncurses_peer")
    minimal = os.path.join(build, "bench", "bench_minimal_line")
    sleep = "/bin/sleep"

    problems, notes = [], []
    for program in (intro, peer, minimal):
        if not os.path.exists(program):
            print(f"{program} is not built: nothing to measure", file=sys.stderr)
            return 1

    results = {}
    programs = {"ours": intro, "peer": peer}
    environments = {"peer": [f"TERMINFO={terminfo_without_alternate_screen(build)}"]}
    # The short scenarios take turns run by run (one run of each program, then the next), so
    # that both programs and the one-line program meet the same moments of a noisy machine; the
    # first round is not counted (page cache, CPU clocks). The runs that write a file carry the
    # preloaded write counter to tell the file's writes apart; the character-key runs and the
    # one-line program do not (it costs start-up time), and write no file.
    # The one-line program runs both ways, as the reference for the runs with and without it.
    short = [("line-reference", {"line": minimal}, False),
             ("line-reference", {"line-counted": minimal}, True),
             ("colour-key", programs, False), ("colour-f1", programs, True)]
    for scenario, which, counter in short:
        for run in range(runs):
            for who, program in which.items():
                outcome = collect_scenario(start_scenario(build, scenario, 1, program, counter,
                                                          run == 0, environments.get(who, ())))
                note_outcome(f"{scenario}/{who}", 1, outcome, results, problems, notes)
    # The 3- and 4-second scenarios: both programs side by side (2 s apart), and `sleep 4`,
    # measured only for its CPU time, alongside the colour ones.
    for scenario in ("colour-idle", "mono"):
        started = []
        if scenario == "colour-idle":
            started.append(("sleep-reference/sleep",
                            start_scenario(build, "sleep-reference", long_runs, sleep, True)))
        for who, program in programs.items():
            started.append((f"{scenario}/{who}",
                            start_scenario(build, scenario, long_runs, program, True, False,
                                           environments.get(who, ()))))
            time.sleep(2)
        for label, process in started:
            note_outcome(label, long_runs, collect_scenario(process), results, problems, notes)

    load = os.getloadavg()
    t = Table()
    t.section(f"Times, {runs} runs each ({long_runs} of the 3- and 4-second runs): median "
              "[min-max]", ["figure", "daxointr", "ncurses program", "ours / ncurses",
                            "ours / one-line", "target", ""])
    lines = {False: values(results.get("line-reference/line", []), "startup_ms"),
             True: values(results.get("line-reference/line-counted", []), "startup_ms")}
    t.row("start-up of the one-line program (ms)", spread(lines[False], 2), "-", "-", "-", "-",
          "")
    t.row("... with the preloaded write counter (ms)", spread(lines[True], 2), "-", "-", "-",
          "-", "")
    for label, scenario, counted in [("colour, character key", "colour-key", False),
                                     ("colour, F1 and dialogue", "colour-f1", True),
                                     ("colour, no keys", "colour-idle", True),
                                     ("monochrome", "mono", True)]:
        line = lines[counted]
        ours = values(results.get(f"{scenario}/ours", []), "startup_ms")
        theirs = values(results.get(f"{scenario}/peer", []), "startup_ms")
        ok = bool(ours and theirs and line) and median(ours) <= 2 * median(line) and \
            median(ours) <= median(theirs)
        t.row(f"start-up to adapter line, {label} (ms)", spread(ours, 2), spread(theirs, 2),
              ratio_text(median(ours) if ours else None, median(theirs) if theirs else None),
              ratio_text(median(ours) if ours else None, median(line) if line else None),
              "<= 2x one-line, <= ncurses", verdict(ok))
    for label, scenario, name in [("F1 -> dialogue title (ms)", "colour-f1", "key_ms"),
                                  ("character key -> banner (ms)", "colour-key", "key_ms"),
                                  ("last answer -> banner (ms)", "colour-f1", "answer_ms")]:
        ours = values(results.get(f"{scenario}/ours", []), name)
        theirs = values(results.get(f"{scenario}/peer", []), name)
        t.row(label, spread(ours, 2), spread(theirs, 2),
              ratio_text(median(ours) if ours else None, median(theirs) if theirs else None),
              "-", "< 1 ms median", verdict(bool(ours) and median(ours) < 1))
    ours = values(results.get("colour-idle/ours", []), "cpu_ms")
    theirs = values(results.get("colour-idle/peer", []), "cpu_ms")
    sleeping = values(results.get("sleep-reference/sleep", []), "cpu_ms")
    t.row("CPU of the whole run with the idle 4-second offer (ms)", spread(ours, 2),
          spread(theirs, 2),
          ratio_text(median(ours) if ours else None, median(theirs) if theirs else None),
          f"sleep 4: {spread(sleeping, 2)}", "<= ncurses",
          verdict(bool(ours and theirs) and median(ours) <= median(theirs)))
    for label, scenario, ticks in [("offer wait, offer -> banner (ms)", "colour-idle",
                                    OFFER_TICKS),
                                   ("monochrome wait, message -> banner (ms)", "mono",
                                    MONOCHROME_TICKS)]:
        exact = ticks * TICK_MS
        cells = []
        for who in ("ours", "peer"):
            waits = values(results.get(f"{scenario}/{who}", []), "wait_ms")
            errors = [w - exact for w in waits]
            worst = max(errors, key=abs) if errors else None
            cells.append(f"{median(errors):+.1f} (worst {worst:+.1f})" if errors else "-")
            if who == "ours":
                ok = bool(errors) and all(abs(e) <= 2 for e in errors)
        t.row(f"{label}, error against {ticks} ticks = {exact:.2f}", cells[0], cells[1], "-",
              "-", "within 2 ms", verdict(ok))

    t.section("Bytes of each screen (medians)",
              ["screen", "daxointr", "ncurses program", "ours / ncurses", "target", ""])
    for label, scenario, name in SCREENS:
        ours = med(results, f"{scenario}/ours", name, True)
        theirs = med(results, f"{scenario}/peer", name, True)
        t.row(label, f"{ours:.0f}" if ours is not None else "not measured",
              f"{theirs:.0f}" if theirs is not None else "not measured",
              ratio_text(ours, theirs), "<= ncurses",
              verdict(ours is not None and theirs is not None and ours <= theirs))
    for label, scenario in RUNS:
        ours = med(results, f"{scenario}/ours", "bytes", True)
        theirs = med(results, f"{scenario}/peer", "bytes", True)
        t.row(f"whole run, {label}", f"{ours:.0f}" if ours is not None else "not measured",
              f"{theirs:.0f}" if theirs is not None else "not measured",
              ratio_text(ours, theirs), "<= ncurses",
              verdict(ours is not None and theirs is not None and ours <= theirs))

    t.section("Output and memory per run (medians; daxointr / ncurses program)",
              ["run", "bytes out", "changed cells", "cell runs", "byte budget", "bytes/budget",
               "updates", "write calls", "writes/update", "peak RSS (KiB)", "targets"])
    for label, scenario in RUNS + [("one-line program", "line-reference"),
                                   ("sleep 4", "sleep-reference")]:
        if scenario.endswith("reference"):
            pair = ["line" if scenario == "line-reference" else "sleep"]
        else:
            pair = ["ours", "peer"]
        ms = []
        for who in pair:
            rs = finished(results.get(f"{scenario}/{who}", []))
            ms.append({k: median(values(rs, k)) for k in rs[0]} if rs else None)
        if any(m is None for m in ms):
            t.row(label, *(["not measured"] + ["-"] * 9))
            continue

        def both(fmt, key_or_fn):
            get = key_or_fn if callable(key_or_fn) else (lambda m: m[key_or_fn])
            return " / ".join(fmt.format(get(m)) if get(m) is not None else "-" for m in ms)

        budget_ratio = [m["bytes"] / m["byte_budget"] if m["byte_budget"] else None for m in ms]
        per_update = [m["terminal_writes"] / m["updates"] if m["updates"] else None for m in ms]
        targets = ""
        if not scenario.endswith("reference"):
            missed = []
            if budget_ratio[0] is None or budget_ratio[0] > 1:
                missed.append("bytes")
            if per_update[0] is None or per_update[0] > 1:
                missed.append("writes")
            targets = "ok" if not missed else "MISSED " + ", ".join(missed)
        t.row(label, both("{:.0f}", "bytes"), both("{:.0f}", "cells"),
              both("{:.0f}", "cell_runs"), both("{:.0f}", "byte_budget"),
              " / ".join(f"{r:.2f}" if r is not None else "-" for r in budget_ratio),
              both("{:.0f}", "updates"), both("{:.0f}", "terminal_writes"),
              " / ".join(f"{r:.2f}" if r is not None else "-" for r in per_update),
              both("{:.0f}", "rss_kb"), targets)

    toolkit = toolkit_rows(build)
    t.section("Toolkit in-process on the emulated PC (Google Benchmark, median of 5)",
              ["routine", "us per call", "M cells/s", "spread (% stddev)"])
    if toolkit is None:
        t.row("toolkit_bench not built", "-", "-", "-")
    else:
        for r in toolkit:
            t.row(*r)

    footer = [
        "ncurses program: bench/ncurses_peer.cpp, the same screens with initscr, colour pairs, "
        "mvaddstr, getch with a timeout, getnstr and endwin, run with a terminal description "
        "without the alternate screen (so that its banner stays, as the intro's does).",
        "changed cells: cells whose look changed on the harness's terminal emulator (a blank "
        "shows only its background); byte budget: 2 bytes per changed cell + the cursor move "
        "(ESC[r;cH) to each run of changed cells, target bytes <= budget; an update: output "
        "with less than 1 ms between its parts.",
        "write calls: the kernel's count of the program's write calls, less those that the "
        "preloaded counter saw going to a file; peak RSS: the program's VmHWM at its exit.",
        "start-up: from just before exec to the adapter line on the screen; the runs that carry "
        "the write counter (F1, no keys, monochrome) against the one-line program carrying it "
        "too; the 3- and 4-second runs of both programs run side by side.",
        f"load average at the end: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f} "
        f"on {os.cpu_count()} CPUs",
    ]
    footer += ["NOT MEASURED: " + n for n in notes]
    footer += ["FAILED RUNS: " + p for p in problems]
    print(t.render().lstrip("\n"))
    print()
    print("\n".join(footer))
    if options.markdown:
        with open(options.markdown, "w") as out:
            out.write(t.render(markdown=True).lstrip("\n") + "\n\n")
            out.write("\n".join(f"- {line}" for line in footer) + "\n")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
