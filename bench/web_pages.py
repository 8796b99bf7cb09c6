#!/usr/bin/env python3
"""The web pages' figures for make bench: the size of each page's files gzipped, the time from
page load to the first frame in headless chromium against a static page that shows the same
first screen as a picture (pcsim's), in the same run, and the script time of the idle offer.

    web_pages.py WEB_DIR PCSIM [--loads N] [--markdown FILE]

Prints a table; the exit status is 1 when a budget is missed (or nothing could be measured).
"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page_test  # noqa: E402  (the tests' browser and server)

FIRST_FRAME_BUDGET_MS = 100
# The first frame against the static page's picture, loads taken in turn.
FIRST_FRAME_RATIO_TARGET = 1.5
INTRO_BUDGET_BYTES = 50 * 1000
# The idle offer waits on one timer: its script time is the page's, not a loop's.
IDLE_SCRIPT_BUDGET_MS = 10
IDLE_SECONDS = 3
SHARED_FILES = ["page.css", "default8x16.psf"]


def gzipped_size(path):
    with open(path, "rb") as data:
        return len(gzip.compress(data.read(), compresslevel=9))


def kilobytes(size):
    return f"{size / 1000:.1f} KB"


def verdict(ok):
    return "ok" if ok else "MISSED"


# The peer: the page's first screen as a picture in a page of its own, with the page's style,
# its time noted when the picture is ready to be shown, as the canvas's first frame is.
STATIC_PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>DAXO start-up intro</title>
<link rel="stylesheet" href="/page.css">
</head>
<body>
<main>
<h1>DAXO start-up intro</h1>
<div id="frame"><img id="screen" src="first-screen.png" width="720" height="400"
  alt="The PC's first screen" onload="document.body.dataset.firstFrame =
  performance.now().toFixed(1)"></div>
</main>
</body>
</html>
"""


def make_static_page(pcsim, folder):
    """The static page and its picture (the screen at tick 0, the intro's first frame)."""
    subprocess.run([pcsim, "--png-at", "0", "first-screen.png"], cwd=folder, check=True,
                   capture_output=True)
    with open(os.path.join(folder, "first-frame.html"), "w") as page:
        page.write(STATIC_PAGE)


def first_frame_ms(browser, url):
    browser.driver.get("about:blank")
    browser.driver.get(url)
    browser.wait_for("return document.body.dataset.firstFrame", "the first frame")
    return float(browser.js("return document.body.dataset.firstFrame"))


def measure_loads(browser, urls, loads):
    """For each address, milliseconds from navigation start to its first frame over `loads`
    loads, the addresses taken in turn, each load with the browser's cache off (a first
    visit)."""
    browser.driver.execute_cdp_cmd("Network.enable", {})
    browser.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    times = [[] for _ in urls]
    for url in urls:
        first_frame_ms(browser, url)  # the first load warms the browser itself up
    for _ in range(loads):
        for url, measured in zip(urls, times):
            measured.append(first_frame_ms(browser, url))
    return times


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
    parser.add_argument("pcsim")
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
                     f"with page.css and the font: {kilobytes(own + shared)}",
                     f"<= {kilobytes(budget)} in all" if budget else "",
                     verdict(ok) if budget else ""])

    chromium = page_test.find_program(["chromium", "chromium-browser"], "DAXO_CHROMIUM")
    driver = page_test.find_program(["chromedriver"], "DAXO_CHROMEDRIVER")
    if chromium is None or driver is None or page_test.webdriver is None:
        print("web pages: no headless chromium with its driver and selenium here: "
              "load times not measured", file=sys.stderr)
        return 1
    peer = tempfile.mkdtemp(prefix="daxo-static-page-")
    make_static_page(os.path.abspath(options.pcsim), peer)
    server = page_test.Server(web_dir, peer)
    browser = page_test.Browser(chromium, driver)
    try:
        times, static_times = measure_loads(
            browser, [server.url("daxointr.html"), server.url("reference/first-frame.html")],
            options.loads)
        idle = idle_script_ms(browser, server.url("daxointr.html"))
    finally:
        browser.quit()
        server.close()
        shutil.rmtree(peer, ignore_errors=True)
    first = statistics.median(times)
    static = statistics.median(static_times)
    ok = first <= FIRST_FRAME_BUDGET_MS
    if not ok:
        missed.append("first frame")
    rows.append([f"daxointr: page load to first frame, median of {len(times)} loads "
                 "(cache off) [min-max]",
                 f"{first:.1f} ms [{min(times):.1f}-{max(times):.1f}]", "",
                 f"<= {FIRST_FRAME_BUDGET_MS} ms", verdict(ok)])
    rows.append([f"static page with the first screen as a picture, loaded in turn with it "
                 "[min-max]", f"{static:.1f} ms [{min(static_times):.1f}-{max(static_times):.1f}]",
                 "", "", ""])
    ratio = first / static
    ok = ratio <= FIRST_FRAME_RATIO_TARGET
    if not ok:
        missed.append("first frame against the static page")
    rows.append(["daxointr's first frame / the static page's picture", f"{ratio:.2f}x", "",
                 f"<= {FIRST_FRAME_RATIO_TARGET}x", verdict(ok)])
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
