#!/usr/bin/env python3
"""Runs the benchmarks of the native programs and prints one table.

    make_table.py BUILD_DIR [--package-build DIR] [--runs N] [--long-runs N] [--markdown FILE]

Each scenario runs N times on a fresh 80x25 pseudo-terminal in a fresh temporary directory
(bench/bench_runs.cpp), for the intro, for the intro built as the Debian package builds it
(the system's shared libraries, from --package-build) and for an ncurses program drawing the
same screens (bench/ncurses_peer.cpp); every figure is given as median [min-max] beside the
ncurses program's and the one-line program's from the same invocation, and judged by
bench/judging.py. One traced run of each program gives the system calls before its first frame
and its wake-ups while idle. The toolkit routines run in-process under Google Benchmark.

The exit status is 1 when a target is missed or a run failed (BENCH_REPORT_ONLY=1: 0 unless a
run failed), with the missed targets named at the end.
"""
import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judging  # noqa: E402


def start_scenario(build, scenario, runs, program, write_counter, warm_up=False, env=(),
                   reference=None):
    command = [os.path.join(build, "bench", "daxobench")] + (["--warm-up"] if warm_up else [])
    for setting in env:
        command += ["--env", setting]
    if reference:
        command += ["--reference", reference]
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


def traced_figures(build, scenario, who, program, env):
    """One run of the scenario under strace: the figures judging.trace_figures counts, or None
    when strace is missing or the run failed."""
    strace = "/usr/bin/strace"
    if not os.path.exists(strace):
        return None
    directory = os.path.abspath(os.path.join(build, "bench", "traces"))
    os.makedirs(directory, exist_ok=True)
    out = os.path.join(directory, f"{scenario}-{who}.strace")
    wrapper = os.path.join(directory, f"{scenario}-{who}.sh")
    with open(wrapper, "w") as script:
        script.write(f"#!/bin/sh\nexec {strace} -f -ttt -T -o {out} "
                     f"{os.path.abspath(program)} \"$@\"\n")
    os.chmod(wrapper, 0o755)
    records, failures, _ = collect_scenario(start_scenario(build, scenario, 1, wrapper, False,
                                                           False, env))
    if failures or not records or not os.path.exists(out):
        return None
    with open(out) as trace:
        return judging.trace_figures(trace.read().splitlines())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--package-build", help="a build with DAXO_STATIC_RUNTIME=OFF")
    parser.add_argument("--runs", type=int, default=15, help="runs of each short scenario")
    parser.add_argument("--long-runs", type=int, default=7,
                        help="runs of each 3- and 4-second scenario")
    parser.add_argument("--markdown", metavar="FILE",
                        help="also write the table as Markdown to FILE")
    options = parser.parse_args()
    build, runs, long_runs = options.build, options.runs, options.long_runs
    intro = os.path.join(build, "tools", "daxointr")
    package = os.path.join(options.package_build or build, "tools", "daxointr")
    peer = os.path.join(build, "bench", "bench_ncurses_peer")
    minimal = os.path.join(build, "bench", "bench_minimal_line")
    sleep = "/bin/sleep"

    problems, notes = [], []
    for program in (intro, package, peer, minimal):
        if not os.path.exists(program):
            print(f"{program} is not built: nothing to measure", file=sys.stderr)
            return 1

    results = {}
    programs = {"ours": intro, "package": package, "peer": peer}
    environments = {"peer": [f"TERMINFO={terminfo_without_alternate_screen(build)}"]}
    # The short scenarios take turns run by run (one run of each program, then the next), so
    # that the programs and the one-line program meet the same moments of a noisy machine; the
    # first round is not counted (page cache, CPU clocks). No run carries the preloaded write
    # counter (it costs start-up time, and a static program does not load it): the write calls
    # to the terminal are counted in the traced runs below.
    # The F1 scenario's last step waits on two flushes to disk, whose time varies by a third from
    # run to run: it takes twice the rounds, so that a few percent between the programs shows.
    for scenario, rounds in (("colour-key", runs), ("colour-f1", 2 * runs)):
        for run in range(rounds + 1):
            # The one-line program's runs are kept under the scenario whose rounds they share.
            turns = [("line-reference", "line", minimal)]
            turns += [(scenario, who, program) for who, program in programs.items()]
            for name, who, program in turns:
                outcome = collect_scenario(start_scenario(build, name, 1, program, False,
                                                          run == 0, environments.get(who, ())))
                if run > 0:
                    note_outcome(f"{scenario}/{who}", 1, outcome, results, problems, notes)
    # The 3- and 4-second scenarios: the programs side by side (1 s apart), and `sleep 4`,
    # measured only for its CPU time, alongside the colour ones. The one-line program runs
    # right before each run of the intro, in the same harness, for the ratio to it.
    for scenario in ("colour-idle", "mono"):
        started = []
        if scenario == "colour-idle":
            started.append(("sleep-reference/sleep",
                            start_scenario(build, "sleep-reference", long_runs, sleep, False)))
        for who, program in programs.items():
            started.append((f"{scenario}/{who}",
                            start_scenario(build, scenario, long_runs, program, False, False,
                                           environments.get(who, ()),
                                           minimal if who == "ours" else None)))
            time.sleep(1)
        for label, process in started:
            note_outcome(label, long_runs, collect_scenario(process), results, problems, notes)
    traces = {}
    for who in ("ours", "peer"):
        for scenario in judging.INTENDED_FRAMES:
            figures = traced_figures(build, scenario, who, programs[who], environments.get(who, ()))
            if figures is None:
                notes.append(f"system-call trace of {scenario}/{who}: strace missing or its run "
                             "failed")
            else:
                traces.setdefault(who, {})[scenario] = figures

    load = os.getloadavg()
    t = Table()
    sections = [
        (f"Times, {runs} runs each ({2 * runs} of the F1 one, {long_runs} of the 3- and 4-second "
         "runs): median [min-max]; ratios: median of paired runs",
         ["figure", "daxointr", "ncurses program", "ours / ncurses", "ours / one-line",
          "target", ""], judging.judge_times(results)),
        ("Bytes of each screen (medians)",
         ["screen", "daxointr", "ncurses program", "floor", "ours / ncurses", "target", ""],
         judging.judge_bytes(results)),
        ("Output and memory per run (medians; daxointr / ncurses program)",
         ["run", "bytes out", "changed cells", "updates seen", "intended frames",
          "write calls", "writes per frame", "peak RSS (KiB)", "targets"],
         judging.judge_runs(results, traces)),
        ("System calls (one traced run of the idle colour scenario)",
         ["figure", "daxointr", "ncurses program", "target", ""],
         judging.judge_traces(traces)),
    ]
    for title, header, rows in sections:
        t.section(title, header)
        for row in rows:
            t.row(*row.render())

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
        "without the alternate screen (so that its banner stays, as the intro's does); it "
        "replaces its file as the intro does (temporary file, flush, rename, directory flush).",
        "package build: the intro built with DAXO_STATIC_RUNTIME=OFF and dpkg-buildflags, "
        "linking the system's shared C library and the C++ runtime statically "
        "(DAXO_STATIC_CXX_RUNTIME), with debian/rules' hardening flags, as the Debian package does.",
        "floor: the fewest bytes that show the screen; writes per frame: the program's write "
        "calls to the terminal in a traced run over the frames the run means to show; peak "
        "RSS: the program's VmHWM at its exit; updates seen: output with less than 1 ms "
        "between its parts (shown, not judged).",
        "start-up: from just before exec to the adapter line on the screen; the 3- and "
        "4-second runs of the programs run side by side, each of the intro's after a run of the "
        "one-line program in the same harness.",
        f"load average at the end: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f} "
        f"on {os.cpu_count()} CPUs",
    ]
    footer += ["NOT MEASURED: " + n for n in notes]
    footer += ["FAILED RUNS: " + p for p in problems]
    missed = judging.missed_rows(sections)
    footer += ["MISSED: " + m for m in missed]
    print(t.render().lstrip("\n"))
    print()
    print("\n".join(footer))
    if options.markdown:
        with open(options.markdown, "w") as out:
            out.write(t.render(markdown=True).lstrip("\n") + "\n\n")
            out.write("\n".join(f"- {line}" for line in footer) + "\n")
    report_only = os.environ.get("BENCH_REPORT_ONLY", "") not in ("", "0")
    status = judging.exit_status(sections, problems, report_only)
    if missed and report_only:
        print(f"{len(missed)} targets missed (BENCH_REPORT_ONLY: reported only)")
    elif missed:
        print(f"{len(missed)} targets missed")
    return status


if __name__ == "__main__":
    sys.exit(main())
