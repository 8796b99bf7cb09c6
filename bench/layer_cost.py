#!/usr/bin/env python3
"""The cost of the toolkit's C++ face: the same screens built with it and with the routines alone
(bench/layer_cost/), compared in size on DOS and in time natively and on DOS.

    layer_cost.py BUILD_DIR [--rounds N] [--count N] [--markdown FILE]

- Size on DOS: BENCHL.COM (the face) against BENCHR.COM (the routines); target: within 2%.
- Time in the terminal build: nanoseconds per build of the screens on the emulated PC, the median
  over rounds that alternate the two; target: within 5%.
- Time on DOS: DOSBox cannot time a program precisely, so the instructions are counted instead.
  The same source of the screens, the toolkit and the console runs natively under callgrind,
  which counts the instructions executed inside the screens' functions; those of the emulated
  PC's primitives (a memory access or a BIOS call each on DOS) are left out, leaving the
  instructions of the code the .COM holds, compiled natively. Target: within 5%. The count with
  the emulated PC included is shown beside it.

The two variants must draw the same screen, cell by cell (bench_layer_cost check). The exit
status is 1 when a target is missed or a measurement could not be made (BENCH_REPORT_ONLY=1: only
the latter).
"""
import argparse
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

SIZE_TARGET = 1.02
TIME_TARGET = 1.05


def host_functions(build):
    """The names of the functions the emulated PC and its front ends define (platform/host/)."""
    names = set()
    objects = glob.glob(os.path.join(build, "platform", "CMakeFiles", "platform_host.dir", "**",
                                     "*.o"), recursive=True)
    for listing in subprocess.run(["nm", "-C", "--defined-only"] + objects, check=True,
                                  capture_output=True, text=True).stdout.splitlines():
        parts = listing.split(" ", 2)
        if len(parts) == 3 and parts[1] in "tTwW":
            names.add(parts[2].strip())
    return names


def instruction_counts(program, variant, count, host):
    """(all instructions inside the screens' functions, those of the shared code alone)."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        "--toggle-collect=layer_cost::screensWith*", program, "run", variant,
                        str(count)], check=True, capture_output=True)
        listing = subprocess.run(["callgrind_annotate", "--threshold=100", "--inclusive=no", out],
                                 check=True, capture_output=True, text=True).stdout
    total = shared = 0
    own_binary = os.path.realpath(program)
    for line in listing.splitlines():
        match = re.match(r"\s*([\d,]+)\s+(?:\([^)]*\)\s+)?\S*?:(.*?) \[(.*)\]\s*$", line)
        if not match:
            continue
        instructions = int(match.group(1).replace(",", ""))
        function, binary = match.group(2).strip(), match.group(3)
        total += instructions
        if os.path.realpath(binary) == own_binary and function not in host:
            shared += instructions
    return total / count, shared / count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--count", type=int, default=500)
    parser.add_argument("--markdown")
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "bench_layer_cost")
    failures, missed, rows = [], [], []

    def judge(what, layer, routines, target, unit):
        ratio = layer / routines
        verdict = "met" if ratio <= target else "MISSED"
        if ratio > target:
            missed.append(what)
        rows.append((what, f"{layer:,.0f} {unit}", f"{routines:,.0f} {unit}", f"{ratio:.4f}",
                     f"<= {target:.2f}", verdict))

    if subprocess.run([program, "check"]).returncode != 0:
        failures.append("the two variants draw different screens")

    sizes = [os.path.join(args.build, "bench", f"{name}.COM") for name in ("BENCHL", "BENCHR")]
    if all(os.path.exists(path) for path in sizes):
        judge("size of the .COM", os.path.getsize(sizes[0]), os.path.getsize(sizes[1]),
              SIZE_TARGET, "bytes")
    else:
        failures.append("no BENCHL.COM and BENCHR.COM (the DOS kit was not built)")

    times = subprocess.run([program, "time", str(args.rounds), str(args.count)], check=True,
                           capture_output=True, text=True).stdout.split("\n")
    pairs = [dict(field.split("=") for field in line.split()) for line in times if line]
    judge("time per build, terminal (median)",
          statistics.median(float(p["layer"]) for p in pairs),
          statistics.median(float(p["routines"]) for p in pairs), TIME_TARGET, "ns")

    if shutil.which("valgrind") and shutil.which("callgrind_annotate"):
        host = host_functions(args.build)
        layer_all, layer_shared = instruction_counts(program, "layer", 50, host)
        routines_all, routines_shared = instruction_counts(program, "routines", 50, host)
        judge("instructions per build, DOS code", layer_shared, routines_shared, TIME_TARGET,
              "instr.")
        ratio = layer_all / routines_all
        rows.append(("instructions per build, with the emulated PC", f"{layer_all:,.0f} instr.",
                     f"{routines_all:,.0f} instr.", f"{ratio:.4f}", "(shown only)", ""))
    else:
        failures.append("valgrind is not installed: no instruction counts")

    header = ("measure", "C++ face", "routines alone", "ratio", "target", "")
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    print("== The C++ face against the routines alone (the same screens)")
    for row in [header] + rows:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip())
    if args.markdown:
        with open(args.markdown, "a") as out:
            out.write("\n### The C++ face against the routines alone (the same screens)\n\n")
            out.write("| " + " | ".join(header[:-1]) + " |  |\n")
            out.write("|" + "---|" * len(header) + "\n")
            for row in rows:
                out.write("| " + " | ".join(str(cell) for cell in row) + " |\n")
    for failure in failures:
        print("FAILED:", failure)
    for what in missed:
        print("MISSED:", what)
    if failures:
        return 1
    if missed and os.environ.get("BENCH_REPORT_ONLY") != "1":
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
