#!/usr/bin/env python3
"""Runs a build's tests with ctest and reports them briefly.

    run_tests.py BUILD_DIR NAME [--jobs N]   run the tests of one build, print a line per suite
    run_tests.py --totals BUILD_DIR...        print the totals of builds already run

A suite is a test label (unit, e2e, packaging, freestanding; "other" for a test without one).
On success only the summary is printed; when a test fails, ctest's whole output comes first (it
holds the output of every failed test) and the exit status is 1. Each run leaves its counts in
BUILD_DIR/test-summary.json for the totals.
"""
import argparse
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SUMMARY_FILE = "test-summary.json"


def labels_by_test(build_dir):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    labels = {}
    for test in json.loads(listing).get("tests", []):
        names = []
        for prop in test.get("properties", []):
            if prop.get("name") == "LABELS":
                names = prop.get("value") or []
        labels[test["name"]] = names[0] if names else "other"
    return labels


def outcome(case):
    if case.find("failure") is not None or case.get("status") == "fail":
        return "failed"
    if case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
        return "skipped"
    return "passed"


def counts_line(counts):
    line = f"{counts['passed']} passed, {counts['failed']} failed"
    if counts["skipped"]:
        line += f", {counts['skipped']} skipped"
    return line


def run_build(build_dir, name, jobs):
    junit = os.path.join(os.path.abspath(build_dir), "test-results.xml")
    log_path = os.path.join(build_dir, "test-output.log")
    if os.path.exists(junit):
        os.remove(junit)
    with open(log_path, "w") as log:
        status = subprocess.run(["ctest", "--output-on-failure", "-j", str(jobs),
                                 "--output-junit", junit], cwd=build_dir, stdout=log,
                                stderr=subprocess.STDOUT).returncode
    suites = {}
    if os.path.exists(junit):
        labels = labels_by_test(build_dir)
        for case in ElementTree.parse(junit).getroot().iter("testcase"):
            suite = labels.get(case.get("name"), "other")
            counts = suites.setdefault(suite, {"passed": 0, "failed": 0, "skipped": 0})
            counts[outcome(case)] += 1
    failed = status != 0 or any(c["failed"] for c in suites.values()) or not suites
    if failed:
        with open(log_path) as log:
            sys.stdout.write(log.read())
    width = max((len(s) for s in suites), default=0)
    for suite in sorted(suites):
        print(f"{name:<9} {suite:<{width}}  {counts_line(suites[suite])}")
    with open(os.path.join(build_dir, SUMMARY_FILE), "w") as summary:
        json.dump({"name": name, "suites": suites, "status": status}, summary)
    return 1 if failed else 0


def print_totals(build_dirs):
    total = {"passed": 0, "failed": 0, "skipped": 0}
    for build_dir in build_dirs:
        with open(os.path.join(build_dir, SUMMARY_FILE)) as summary:
            for counts in json.load(summary)["suites"].values():
                for key in total:
                    total[key] += counts[key]
    print(f"total: {counts_line(total)}")
    return 1 if total["failed"] else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--totals", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("args", nargs="+")
    options = parser.parse_args()
    if options.totals:
        return print_totals(options.args)
    if len(options.args) != 2:
        parser.error("give BUILD_DIR and NAME")
    return run_build(options.args[0], options.args[1], options.jobs)


if __name__ == "__main__":
    sys.exit(main())
