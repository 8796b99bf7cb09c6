#!/usr/bin/env python3
"""Runs the benchmarks of the native programs and prints one table.

    make_table.py BUILD_DIR [--runs N] [--markdown FILE]

Each scenario runs N times on a fresh 80x25 pseudo-terminal in a fresh temporary directory
(bench/bench_runs.cpp); every figure is given as median [min-max] beside its reference from the
same invocation. The toolkit routines run in-process under Google Benchmark.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

TICK_MS = 65536 / 1193182 * 1000  # one tick of the PC's 18.2 Hz timer
OFFER_TICKS = 73
MONOCHROME_TICKS = 55


def start_scenario(build, scenario, runs, program, write_counter, warm_up=False):
    command = [os.path.join(build, "bench", "daxobench")] + (["--warm-up"] if warm_up else [])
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


def note_outcome(scenario, count, outcome, results, problems, notes):
    records, failures, unfinished = outcome
    results[scenario] = records
    for f in sorted(set(failures)):
        problems.append(f"{scenario}: {failures.count(f)} of {count} runs failed: {f}")
    for u in sorted(set(unfinished)):
        notes.append(f"{scenario}: {unfinished.count(u)} of {count} runs could not be taken "
                     f"to their end, so their output, CPU and memory are not given: {u}")


def targets_of(scenario, budget_ratio, per_update):
    """Bytes within the budget and at most one write call per update (the intro's runs only)."""
    if scenario.endswith("reference"):
        return ""
    missed = []
    if budget_ratio > 1:
        missed.append("bytes")
    if per_update > 1:
        missed.append("writes")
    return "ok" if not missed else "MISSED " + ", ".join(missed)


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
    minimal = os.path.join(build, "bench", "bench_minimal_line")
    sleep = "/bin/sleep"

    problems, notes = [], []
    if not os.path.exists(intro):
        print(f"{intro} is not built: nothing to measure", file=sys.stderr)
        return 1

    results = {}
    # Start-up and the character key run without the preloaded write counter (it costs every
    # program start-up time) and write no file, so the kernel's count of their write calls is
    # theirs to the terminal. The runs that write a file need the counter to tell the file's
    # writes apart; the CPU runs and their reference carry it alike. The timed scenarios run one
    # after the other; `sleep 4`, measured only for its CPU time, sleeps alongside the two long
    # ones to keep the whole benchmark short.
    # The short scenarios start with a run that is not counted (page cache, CPU clocks).
    plan = [("line-reference", minimal, False, runs, True),
            ("colour-key", intro, False, runs, True), ("colour-f1", intro, True, runs, True),
            ("colour-idle", intro, True, long_runs, False), ("mono", intro, True, long_runs, False)]
    sleeper = None
    for scenario, program, counter, count, warm_up in plan:
        if scenario == "colour-idle":
            sleeper = start_scenario(build, "sleep-reference", long_runs, sleep, True)
        outcome = collect_scenario(start_scenario(build, scenario, count, program, counter,
                                                  warm_up))
        note_outcome(scenario, count, outcome, results, problems, notes)
    note_outcome("sleep-reference", long_runs, collect_scenario(sleeper), results, problems, notes)

    load = os.getloadavg()
    t = Table()
    t.section(f"The intro on an 80x25 pseudo-terminal, {runs} runs each ({long_runs} of the "
              "3- and 4-second runs): median [min-max]",
              ["figure", "daxointr", "reference", "ratio / error", "target", ""])

    start = values(results["colour-key"], "startup_ms")
    start_ref = values(results["line-reference"], "startup_ms")
    ratio = median(start) / median(start_ref) if start and start_ref else None
    t.row("start-up to adapter line (ms)", spread(start, 2),
          "one-line program " + spread(start_ref, 2),
          f"{ratio:.2f}x" if ratio else "-", "<= 3x", verdict(ratio is not None and ratio <= 3))

    for label, scenario in [("F1 -> dialogue title (ms)", "colour-f1"),
                            ("character key -> banner (ms)", "colour-key")]:
        lat = values(results[scenario], "key_ms")
        t.row(label, spread(lat, 2), "-", "-", "< 5 ms median",
              verdict(bool(lat) and median(lat) < 5))

    cpu_ref = values(results["sleep-reference"], "cpu_ms")
    for label, scenario, target in [("CPU, colour run without keys (ms)", "colour-idle", 10),
                                    ("CPU, monochrome run (ms)", "mono", None)]:
        cpu = values(results[scenario], "cpu_ms")
        ratio = median(cpu) / median(cpu_ref) if cpu and cpu_ref and median(cpu_ref) else None
        t.row(label, spread(cpu, 2), "sleep 4 " + spread(cpu_ref, 2),
              f"{ratio:.1f}x" if ratio else "-",
              f"< {target} ms" if target else "-",
              verdict(bool(cpu) and median(cpu) < target) if target else "")

    for label, scenario, ticks in [("offer wait, offer -> banner (ms)", "colour-idle", OFFER_TICKS),
                                   ("monochrome wait, message -> banner (ms)", "mono",
                                    MONOCHROME_TICKS)]:
        waits = values(results[scenario], "wait_ms")
        exact = ticks * TICK_MS
        errors = [w - exact for w in waits]
        worst = max(errors, key=abs) if errors else None
        t.row(label, spread(waits, 1), f"{ticks} ticks = {exact:.2f}",
              f"{median(errors):+.1f} (worst {worst:+.1f})" if errors else "-", "within 2 ms",
              verdict(bool(errors) and all(abs(e) <= 2 for e in errors)))

    t.section("Output and memory per run (medians)",
              ["run", "bytes out", "changed cells", "cell runs", "byte budget", "bytes/budget",
               "updates", "write calls", "writes/update", "peak RSS (KiB)", "targets"])
    for label, scenario in [("colour, no keys", "colour-idle"), ("colour, character key",
                            "colour-key"), ("colour, F1 and dialogue", "colour-f1"),
                            ("monochrome", "mono"), ("one-line program", "line-reference"),
                            ("sleep 4", "sleep-reference")]:
        rs = finished(results[scenario])
        if not rs:
            t.row(label, *(["not measured"] + ["-"] * 9))
            continue
        m = {k: median(values(rs, k)) for k in rs[0]}
        writes = m["terminal_writes"]
        budget_ratio = m["bytes"] / m["byte_budget"] if m["byte_budget"] else 0
        per_update = writes / m["updates"] if m["updates"] else 0
        t.row(label, f"{m['bytes']:.0f}", f"{m['cells']:.0f}", f"{m['cell_runs']:.0f}",
              f"{m['byte_budget']:.0f}", f"{budget_ratio:.2f}" if m["byte_budget"] else "-",
              f"{m['updates']:.0f}",
              f"{writes:.0f}",
              f"{per_update:.2f}" if m["updates"] else "-", f"{m['rss_kb']:.0f}",
              targets_of(scenario, budget_ratio, per_update))

    toolkit = toolkit_rows(build)
    t.section("Toolkit in-process on the emulated PC (Google Benchmark, median of 5)",
              ["routine", "us per call", "M cells/s", "spread (% stddev)"])
    if toolkit is None:
        t.row("toolkit_bench not built", "-", "-", "-")
    else:
        for r in toolkit:
            t.row(*r)

    footer = [
        "byte budget: 2 bytes per changed cell + the cursor move (ESC[r;cH) to each run of "
        "changed cells; an update: output with less than 1 ms between its parts.",
        "write calls: the kernel's count of the program's write calls, less those that the "
        "preloaded counter saw going to a file.",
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
