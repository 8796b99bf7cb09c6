"""The benchmark's judging on made-up measurements: a healthy set meets every target, and each
kind of regression (a slow start, extra bytes, keys read late, a program that polls every
55 ms, an extra write call, more memory) misses the targets it should, which fails `make bench`.
Nothing here is timed."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judging  # noqa: E402

ROUNDS = 5


def records(**figures):
    """ROUNDS runs with the given figures (a value, or a list of one value per run)."""
    runs = []
    for i in range(ROUNDS):
        runs.append({k: (v[i] if isinstance(v, list) else v) for k, v in figures.items()})
    return runs


def run_figures(bytes_out, first, last, writes, rss, **extra):
    return dict(bytes=bytes_out, cells=190, updates=2, terminal_writes=writes, rss_kb=rss,
                first_screen_bytes=first, last_screen_bytes=last, cpu_ms=1.0, **extra)


def healthy():
    # Start-up noisy from round to round, but ours is always 0.8 of the ncurses program's in
    # the same round: the paired ratio sees through the noise.
    peer_start = [1.0, 2.0, 1.1, 3.0, 1.2]
    ours_start = [0.8 * p for p in peer_start]
    line = [0.7, 1.4, 0.8, 2.1, 0.85]
    results = {
        "colour-key/line": records(startup_ms=line),
        "colour-f1/line": records(startup_ms=line),
        "sleep-reference/sleep": records(cpu_ms=0.7),
    }
    for scenario, frames in judging.INTENDED_FRAMES.items():
        extra = {}
        if scenario == "colour-f1":
            extra = dict(key_ms=0.4, answer_ms=[2.0, 4.0, 2.2, 3.0, 2.1],
                         dialogue_bytes=399, second_prompt_bytes=48)
        if scenario == "colour-key":
            extra = dict(key_ms=0.3)
        if scenario in ("colour-idle", "mono"):
            ticks = judging.OFFER_TICKS if scenario == "colour-idle" else \
                judging.MONOCHROME_TICKS
            extra = dict(wait_ms=ticks * judging.TICK_MS + 0.3)
        # The long runs carry the one-line program's start-up taken right before each.
        ours_extra = dict(extra, reference_startup_ms=line) if scenario in (
            "colour-idle", "mono") else extra
        results[f"{scenario}/ours"] = records(startup_ms=ours_start, **run_figures(
            202, 98, 104, frames, 1400, **ours_extra))
        results[f"{scenario}/package"] = records(startup_ms=[0.95 * p for p in peer_start],
                                                 **run_figures(202, 98, 104, frames, 1900,
                                                               **extra))
        peer_extra = dict(extra)
        if "answer_ms" in peer_extra:
            peer_extra["answer_ms"] = [2.1, 4.5, 2.2, 3.3, 2.4]
        results[f"{scenario}/peer"] = records(startup_ms=peer_start, **run_figures(
            386, 184, 202, 8 * frames, 2000, **peer_extra))
    traces = {who: {scenario: {"before_first_frame": calls, "early_wakeups": 0,
                               "terminal_writes": frames * per_frame}
                    for scenario, frames in judging.INTENDED_FRAMES.items()}
              for who, calls, per_frame in (("ours", 60, 1), ("peer", 95, 8))}
    return results, traces


def judged(results, traces):
    return [("times", [], judging.judge_times(results)),
            ("bytes", [], judging.judge_bytes(results)),
            ("runs", [], judging.judge_runs(results, traces)),
            ("traces", [], judging.judge_traces(traces))]


class Judging(unittest.TestCase):
    def test_a_healthy_run_meets_every_target(self):
        sections = judged(*healthy())
        self.assertEqual(judging.missed_rows(sections), [])
        self.assertEqual(judging.exit_status(sections, [], False), 0)

    def test_each_regression_misses_its_targets_and_fails_the_bench(self):
        def scale(results, label, name, factor):
            for r in results[label]:
                r[name] *= factor

        def slow_start(results, traces):
            scale(results, "colour-key/ours", "startup_ms", 1.2)

        def slow_package(results, traces):
            scale(results, "mono/package", "startup_ms", 1.1)

        def slow_against_line(results, traces):
            # Still ahead of the ncurses program, but over 1.5x the one-line program, whether
            # it ran in the same rounds or right before each long run.
            for scenario in ("colour-key", "colour-f1"):
                scale(results, f"{scenario}/line", "startup_ms", 0.5)
            for scenario in ("colour-idle", "mono"):
                scale(results, f"{scenario}/ours", "reference_startup_ms", 0.5)

        def extra_bytes(results, traces):
            for r in results["colour-key/ours"]:
                r["first_screen_bytes"] = 106
                r["bytes"] = 253

        def late_reads(results, traces):
            for r in results["colour-key/ours"]:
                r["key_ms"] = 30
            scale(results, "colour-f1/ours", "answer_ms", 1.3)

        def polls_every_55_ms(results, traces):
            traces["ours"]["colour-idle"]["early_wakeups"] = 72
            scale(results, "colour-idle/ours", "cpu_ms", 3)

        def extra_write(results, traces):
            traces["ours"]["colour-f1"]["terminal_writes"] = 6

        def more_memory(results, traces):
            scale(results, "mono/ours", "rss_kb", 2)

        def chatty_start(results, traces):
            traces["ours"]["colour-idle"]["before_first_frame"] = 125

        def late_wait(results, traces):
            for r in results["mono/ours"]:
                r["wait_ms"] += 3

        cases = [
            (slow_start, ["start-up to adapter line, colour, character key (ms)"]),
            (slow_package, ["... the package build, monochrome (ms)"]),
            (slow_against_line, [f"start-up to adapter line, {label} (ms)"
                                 for label, _ in judging.STARTUP_SCENARIOS]),
            (extra_bytes, ["first colour screen (adapter line, F1 offer)",
                           "whole run, colour, character key"]),
            (late_reads, ["character key -> banner (ms)", "last answer -> banner (ms)"]),
            (polls_every_55_ms, ["CPU of the whole run with the idle 4-second offer (ms)",
                                 "early wake-ups during the idle offer"]),
            (extra_write, ["colour, F1 and dialogue"]),
            (more_memory, ["monochrome"]),
            (chatty_start, ["system calls before the first frame"]),
            (late_wait, ["monochrome wait, message -> banner (ms), error against 55 ticks = "
                         "3020.90"]),
        ]
        for spoil, expected in cases:
            with self.subTest(spoil.__name__):
                results, traces = copy.deepcopy(healthy())
                spoil(results, traces)
                sections = judged(results, traces)
                self.assertEqual(judging.missed_rows(sections), expected)
                self.assertEqual(judging.exit_status(sections, [], False), 1)
                self.assertEqual(judging.exit_status(sections, [], True), 0,
                                 "BENCH_REPORT_ONLY reports without failing")

    def test_a_failed_run_fails_even_a_report(self):
        sections = judged(*healthy())
        self.assertEqual(judging.exit_status(sections, ["colour-key/ours: exit status 1"], True),
                         1)

    def test_a_target_without_measurements_is_missed(self):
        results, traces = healthy()
        del results["colour-f1/peer"]
        missed = judging.missed_rows(judged(results, {}))
        self.assertIn("monochrome", missed, "no trace: no write count")
        self.assertIn("start-up to adapter line, colour, F1 and dialogue (ms)", missed)
        self.assertIn("system calls before the first frame", missed)
        self.assertIn("colour, F1 and dialogue", missed)


def strace_lines(sleeps):
    """A made-up trace: exec, three calls, the first frame, sleeping calls (start, duration),
    the banner."""
    lines = ["100 1.000000 execve(\"/bin/prog\", [\"prog\"], 0x1 /* 3 vars */) = 0 <0.000200>",
             "100 1.000300 brk(NULL) = 0x55 <0.000010>",
             "100 1.000400 ioctl(1, TCGETS, {}) = 0 <0.000010>",
             "100 1.000500 rt_sigprocmask(SIG_BLOCK, [HUP], [], 8) = 0 <0.000010>",
             "100 1.000600 write(1, \"\\33[2J\"..., 98) = 98 <0.000020>"]
    for start, duration in sleeps:
        lines.append(f"100 {start:.6f} ppoll([{{fd=0, events=POLLIN}}], 1, {{tv_sec=4}}, NULL, "
                     f"8) = 0 (Timeout) <{duration:.6f}>")
    end = max([s + d for s, d in sleeps], default=1.0) + 0.0001
    lines.append(f"100 {end:.6f} write(1, \"\\33[2J\"..., 104) = 104 <0.000020>")
    lines.append("100 5.1 +++ exited with 0 +++")
    return lines


class TraceFigures(unittest.TestCase):
    def test_counts_the_calls_before_the_first_frame_and_the_early_wake_ups(self):
        cases = [
            ("one long sleep and its closing short poll", [(1.001, 3.994), (4.995, 0.0155)], 0),
            ("a poll every 55 ms", [(1.001 + 0.055 * i, 0.055) for i in range(73)], 71),
            ("no sleep at all", [], 0),
        ]
        for name, sleeps, early in cases:
            with self.subTest(name):
                figures = judging.trace_figures(strace_lines(sleeps))
                self.assertEqual(figures["before_first_frame"], 3)
                self.assertEqual(figures["early_wakeups"], early)
                self.assertEqual(figures["terminal_writes"], 2)

    def test_a_trace_without_a_frame_gives_nothing(self):
        self.assertEqual(judging.trace_figures(["100 1.0 execve(\"/x\") = 0 <0.1>"]), {})


if __name__ == "__main__":
    unittest.main()
