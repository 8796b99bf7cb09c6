#!/usr/bin/env python3
"""The web pages' figures for make bench: the size of each page's files gzipped, the time from
page load to the first frame in headless chromium, and the script time of the idle offer.

    web_pages.py WEB_DIR [--loads N] [--markdown FILE]

Prints a table; the exit status is 1 when a budget is missed (or nothing could be measured).
"""
import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page_test  # noqa: E402  (the tests' browser and server)

FIRST_FRAME_BUDGET_MS = 100
INTRO_BUDGET_BYTES = 250 * 1000
# The idle offer waits on one timer: its script time is the page's, not a loop's.
IDLE_SCRIPT_BUDGET_MS = 10
IDLE_SECONDS = 3
SHARED_FILES = ["page.js", "page.css", "default8x16.psf"]


def gzipped_size(path):
    with open(path, "rb") as data:
        return len(gzip.compress(data.read(), compresslevel=9))


def kilobytes(size):
    return f"{size / 1000:.1f} KB"


def verdict(ok):
    return "ok" if ok else "MISSED"


def measure_loads(browser, url, loads):
    """Milliseconds from navigation start to the canvas's first frame, each load with the
    browser's cache off (a first visit)."""
    browser.driver.execute_cdp_cmd("Network.enable", {})
    browser.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    times = []
    for _ in range(loads + 1):
        browser.driver.get("about:blank")
        browser.driver.get(url)
        browser.wait_for("return document.body.dataset.firstFrame", "the first frame")
        times.append(float(browser.js("return document.body.dataset.firstFrame")))
    return times[1:]  # the first load warms the browser itself up


def idle_script_ms(browser, url):
    """Script time the page spends while the intro's offer waits, over IDLE_SECONDS."""
    browser.driver.get(url)
    browser.wait_for_text("Press <F1> key")
    browser.driver.execute_cdp_cmd("Performance.enable", {})

    def script_seconds():
        metrics = browser.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "ScriptDuration")

    before = script_seconds()
    time.sleep(IDLE_SECONDS)
    after = script_seconds()
    if browser.js("return document.body.dataset.state") != "running":
        raise page_test.PageError("the offer ended within %d s" % IDLE_SECONDS)
    return (after - before) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_dir")
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--markdown", metavar="FILE")
    options = parser.parse_args()
    web_dir = options.web_dir

    rows, missed = [], []
    shared = sum(gzipped_size(os.path.join(web_dir, f)) for f in SHARED_FILES)
    for page, budget in (("daxointr", INTRO_BUDGET_BYTES), ("screendemo", None)):
        own = sum(gzipped_size(os.path.join(web_dir, page + ext))
                  for ext in (".html", ".js", ".wasm"))
        wasm = gzipped_size(os.path.join(web_dir, page + ".wasm"))
        ok = budget is None or own + shared <= budget
        if not ok:
            missed.append(page + " size")
        rows.append([f"{page}: html + js + wasm, gzipped (wasm alone)",
                     f"{kilobytes(own)} ({kilobytes(wasm)})",
                     f"with page.js, page.css, font: {kilobytes(own + shared)}",
                     f"<= {kilobytes(budget)} in all" if budget else "",
                     verdict(ok) if budget else ""])

    chromium = page_test.find_program(["chromium", "chromium-browser"], "DAXO_CHROMIUM")
    driver = page_test.find_program(["chromedriver"], "DAXO_CHROMEDRIVER")
    if chromium is None or driver is None or page_test.webdriver is None:
        print("web pages: no headless chromium with its driver and selenium here: "
              "load times not measured", file=sys.stderr)
        return 1
    server = page_test.Server(web_dir, web_dir)
    browser = page_test.Browser(chromium, driver)
    try:
        times = measure_loads(browser, server.url("daxointr.html"), options.loads)
        idle = idle_script_ms(browser, server.url("daxointr.html"))
    finally:
        browser.quit()
        server.close()
    first = statistics.median(times)
    ok = first <= FIRST_FRAME_BUDGET_MS
    if not ok:
        missed.append("first frame")
    rows.append([f"daxointr: page load to first frame, median of {len(times)} loads "
                 "(cache off) [min-max]",
                 f"{first:.1f} ms [{min(times):.1f}-{max(times):.1f}]", "",
                 f"<= {FIRST_FRAME_BUDGET_MS} ms", verdict(ok)])
    ok = idle <= IDLE_SCRIPT_BUDGET_MS
    if not ok:
        missed.append("idle offer")
    rows.append([f"daxointr: script time in {IDLE_SECONDS} s of the idle offer", f"{idle:.2f} ms",
                 "", f"<= {IDLE_SCRIPT_BUDGET_MS} ms", verdict(ok)])

    header = ["figure", "value", "", "budget", ""]
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    print("== Web pages (headless chromium, build-web)")
    for row in [header] + rows:
        print("  ".join(c.ljust(w) for c, w in zip(row, widths)).rstrip())
    if options.markdown:
        with open(options.markdown, "a") as out:
            out.write("\n### Web pages (headless chromium, build-web)\n")
            out.write("| " + " | ".join(header) + " |\n|" + "---|" * len(header) + "\n")
            for row in rows:
                out.write("| " + " | ".join(row) + " |\n")
    load = os.getloadavg()
    note = (f"load average at the end: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f} "
            f"on {os.cpu_count()} CPUs")
    print(note)
    if options.markdown:
        with open(options.markdown, "a") as out:
            out.write(f"\n- {note}\n")
    if missed:
        print("MISSED: " + ", ".join(missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
