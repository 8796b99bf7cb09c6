#!/usr/bin/env python3
"""The pages of make web in headless chromium, served from 127.0.0.1 as any web server would.

    page_test.py WEB_DIR PCSIM CASE...
    page_test.py --check-browser

Each case runs in a browser of its own (fresh storage). What the page shows is compared with
pcsim's run of the same keys: the text mirror with pcsim's text screen, the canvas with pcsim's
picture, pixel for pixel. Exit status 77 (skipped) when no browser, driver or selenium can be
found, with a message saying which.
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIPPED = 77
# Debian's python3-selenium, when this is another Python.
DEBIAN_PACKAGES = "/usr/lib/python3/dist-packages"

try:
    from selenium import webdriver
except ImportError:
    if os.path.isdir(DEBIAN_PACKAGES):
        sys.path.append(DEBIAN_PACKAGES)
    try:
        from selenium import webdriver
    except ImportError:
        webdriver = None
if webdriver is not None:
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

# A key script in pcsim's terms and the same keys for the page: (pcsim's words, page keys).
# The page's keys are typed as fast as the browser takes them; pcsim's ticks only order them.
F1_DIALOGUE = '@10 F1 +5 "7" Enter +3 "1"'


# Notes each key that reaches the document and whether the page kept it from the browser.
KEEP_KEYS_SEEN = ("window.keysSeen = []; document.addEventListener('keydown', "
                  "(e) => window.keysSeen.push([e.key, e.defaultPrevented]));")


class PageError(AssertionError):
    pass


class SkippedCase(Exception):
    """A case that cannot run here; it has said why."""


def find_program(names, setting):
    chosen = os.environ.get(setting)
    if chosen:
        return chosen if os.access(chosen, os.X_OK) else None
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    return None


class Server:
    """build-web, and the reference pictures under /reference/."""

    def __init__(self, root, reference):
        server = self
        self.hidden = set()  # file names answered with 404, as if they were not there

        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                if os.path.basename(path) in server.hidden:
                    return os.path.join(reference, "no such file")
                if path.startswith("/reference/"):
                    return os.path.join(reference, os.path.basename(path))
                return super().translate_path(path)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=root))
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.httpd.server_address[1], path)

    def close(self):
        self.httpd.shutdown()


class Browser:
    def __init__(self, chromium, driver, reduced_motion=True):
        self.profile = tempfile.mkdtemp(prefix="daxo-browser-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for argument in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--user-data-dir=" + self.profile,
                         "--window-size=900,900"]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        if reduced_motion:
            # The page then starts with its blink stopped: cells and cursor steady, as in
            # pcsim's pictures.
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})

    def open(self, url):
        self.driver.get(url)
        self.wait_for("return document.body.dataset.state === 'running'", "the program runs")
        self.wait_for("return !document.documentElement.classList.contains('starting')",
                      "the page is shown whole")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition, what, timeout=10):
        self.wait_until(lambda: self.js(condition), what, timeout)

    def wait_until(self, predicate, what, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if predicate():
                return
            time.sleep(0.02)
        raise PageError("timed out waiting until %s; status: %r; screen:\n%s" % (
            what, self.js("return document.getElementById('status').textContent"),
            self.mirror()))

    def wait_for_text(self, text, timeout=10):
        self.wait_for("return document.getElementById('mirror').textContent.includes(%s)"
                      % repr(text), "the screen shows %r" % text, timeout)

    def mirror(self):
        return self.js("return document.getElementById('mirror').textContent")

    def keys(self, *keys):
        screen = self.driver.find_element("id", "screen")
        for key in keys:
            screen.send_keys(key)

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def press_until_end(self, key):
        """The key, again until the program ends (a key in the instant before the prompt's
        wait is not taken for it): the status."""
        for _ in range(50):
            self.keys(key)
            try:
                return self.end_status(timeout=0.2)
            except PageError:
                pass
        return self.end_status()

    def end_status(self, timeout=10):
        self.wait_for("return document.body.dataset.state === 'ended'", "the program ends",
                      timeout)
        return int(self.js("return document.body.dataset.status"))

    def stored(self, name):
        return self.js("return localStorage.getItem('daxo-file:' + arguments[0])", name)

    def canvas_differences(self, reference_url):
        """Pixels of the canvas that differ from the picture at reference_url, read back from
        the canvas and in a screenshot of it as the page shows it: for each, (count, first
        differing pixel's x, y, the picture's width, height)."""
        screenshot = self.driver.find_element("id", "screen").screenshot_as_base64
        return self.driver.execute_async_script("""
            const [reference, screenshot, done] = arguments;
            const load = (source) => {
              const picture = new Image();
              picture.src = source;
              return picture.decode().then(() => picture);
            };
            const pixelsOf = (source) => {
              const copy = document.createElement('canvas');
              copy.width = source.width;
              copy.height = source.height;
              const context = copy.getContext('2d');
              context.drawImage(source, 0, 0);
              return context.getImageData(0, 0, copy.width, copy.height).data;
            };
            const compare = (expected, shown, width, height) => {
              let count = 0, first = -1;
              for (let i = 0; i < Math.max(expected.length, shown.length); ++i) {
                if (expected[i] !== shown[i]) {
                  count += 1;
                  if (first < 0) first = i / 4;
                }
              }
              return [count, Math.floor(first % 720), Math.floor(first / 720), width, height];
            };
            Promise.all([load(reference), load('data:image/png;base64,' + screenshot)])
              .then(([picture, shot]) => {
                const expected = pixelsOf(picture);
                const canvas = document.getElementById('screen');
                done([compare(expected, pixelsOf(canvas), picture.naturalWidth,
                              picture.naturalHeight),
                      compare(expected, pixelsOf(shot), shot.naturalWidth, shot.naturalHeight)]);
              }, (error) => done([[-1, String(error), 0, 0, 0], [-1, '', 0, 0, 0]]));
        """, reference_url, screenshot)

    def next_frames(self):
        """Waits two frames: what the page lays out at a frame (its resize observer) is done."""
        self.driver.execute_async_script(
            "requestAnimationFrame(() => requestAnimationFrame(arguments[0]));")

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def tap(self, element_id, selector=None):
        """A finger's tap at the middle of an element (by id, or a CSS selector)."""
        box = self.js("const e = arguments[1] ? document.querySelector(arguments[1])"
                      " : document.getElementById(arguments[0]);"
                      "e.scrollIntoView({block: 'center'});"
                      "const r = e.getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2];",
                      element_id, selector)
        point = [{"x": box[0], "y": box[1]}]
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def taken(self, element_id, key, code="", ctrl=False, alt=False, shift=False):
        """Whether the page keeps a key event at the element from the browser."""
        return self.js("const e = new KeyboardEvent('keydown', {key: arguments[1],"
                       " code: arguments[2], ctrlKey: arguments[3], altKey: arguments[4],"
                       " shiftKey: arguments[5], bubbles: true, cancelable: true});"
                       "document.getElementById(arguments[0]).dispatchEvent(e);"
                       "return e.defaultPrevented;", element_id, key, code, ctrl, alt, shift)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


class Cases:
    def __init__(self, web_dir, pcsim, chromium, driver):
        self.web_dir = web_dir
        self.pcsim = pcsim
        self.chromium = chromium
        self.driver = driver
        self.reference = tempfile.mkdtemp(prefix="daxo-reference-")
        self.server = Server(web_dir, self.reference)

    def close(self):
        self.server.close()
        shutil.rmtree(self.reference, ignore_errors=True)

    def pcsim_run(self, arguments):
        """pcsim's output (the screens as text) in a scratch folder of its own."""
        run = subprocess.run([self.pcsim] + arguments, cwd=self.reference, capture_output=True,
                             text=True)
        if run.returncode not in (0, 1):
            raise PageError("pcsim %s: status %d\n%s" % (arguments, run.returncode, run.stderr))
        return run.stdout

    def pcsim_screen(self, arguments, marker):
        """The 25 rows pcsim prints after the line starting with `marker`."""
        lines = self.pcsim_run(arguments).split("\n")
        if marker is None:
            return "\n".join(lines[:25]) + "\n"
        for i, line in enumerate(lines):
            if line.startswith(marker):
                return "\n".join(lines[i + 1:i + 26]) + "\n"
        raise PageError("pcsim printed no %r" % marker)

    def expect_mirror(self, browser, expected, what):
        shown = browser.mirror()
        if shown != expected:
            raise PageError("the text mirror differs from pcsim's %s:\n--- page\n%s--- pcsim\n%s"
                            % (what, shown, expected))

    def browser(self, reduced_motion=True):
        return Browser(self.chromium, self.driver, reduced_motion)

    # The cases.

    def offer_then_banner(self, b):
        """The screen focused on load, the offer, the banner after it without a key, the
        screens as pcsim shows them; a second run from the page's button, ended by Esc."""
        b.open(self.server.url("daxointr.html"))
        if b.js("return document.activeElement.id") != "screen":
            raise PageError("the screen has no focus on load: %r" % b.js(
                "return document.activeElement.outerHTML"))
        offer = self.pcsim_screen(["--screen-at", "20"], "--- screen at tick 20")
        self.expect_mirror(b, offer, "offer")
        self.pcsim_run(["--png-at", "20", "offer.png"])
        self.expect_picture_file(b, "offer.png")
        if b.end_status() != 0:
            raise PageError("the intro ended with status %s" % b.js(
                "return document.body.dataset.status"))
        self.expect_mirror(b, self.pcsim_screen([], None), "final screen")
        self.pcsim_run(["--png", "banner.png"])
        self.expect_picture_file(b, "banner.png")
        first_frame = float(b.js("return document.body.dataset.firstFrame"))
        if first_frame <= 0:
            raise PageError("no first frame was noted")
        b.driver.find_element("id", "run-again").click()
        b.wait_for("return document.body.dataset.state === 'running'", "the second run starts")
        b.wait_for_text("Press <F1> key")
        b.keys(Keys.ESCAPE)
        if b.end_status() != 0:
            raise PageError("the second run ended with its status")
        b.wait_for_text("Loading  DAXO")

    def expect_picture_file(self, browser, name):
        """The canvas, read back and in a screenshot, equals pcsim's picture `name`."""
        readback, screenshot = browser.canvas_differences(self.server.url("reference/" + name))
        for what, result in (("canvas", readback), ("screenshot of the canvas", screenshot)):
            if result[0] != 0:
                row = result[2] // 16 + 1 if isinstance(result[2], int) else "?"
                column = result[1] // 9 + 1 if isinstance(result[1], int) else "?"
                raise PageError("the %s differs from pcsim's %s in %s pixels, the first at "
                                "x %s y %s (row %s, column %s)" % (what, name, result[0],
                                                                  result[1], result[2], row,
                                                                  column))
            if result[3:] != [720, 400]:
                raise PageError("the %s against pcsim's %s: %sx%s pixels" % (
                    what, name, result[3], result[4]))

    def colour_setup(self, b):
        """F1, 7 Enter, 1 Enter: the dialogue as pcsim draws it, then 7,1,0 CR LF stored, shown
        under the screen and offered for download; it is still there on the next visit."""
        b.open(self.server.url("daxointr.html"))
        b.js(KEEP_KEYS_SEEN)
        b.keys(Keys.F1)
        b.wait_for_text("Setup  Colours")
        if b.js("return window.keysSeen") != [["F1", True]]:
            raise PageError("F1 reached the browser as %r" % b.js("return window.keysSeen"))
        b.keys("7", Keys.ENTER, "1")
        b.wait_for_text("Background colour (0-7): 1")
        keys = ["--keys", F1_DIALOGUE + " +10 Enter"]
        self.expect_mirror(b, self.pcsim_screen(keys + ["--screen-at", "20"],
                                                "--- screen at tick 20"), "dialogue")
        self.pcsim_run(keys + ["--png-at", "20", "dialogue.png"])
        self.expect_picture_file(b, "dialogue.png")
        b.keys(Keys.ENTER)
        if b.end_status() != 0:
            raise PageError("the intro ended with status %s" % b.js(
                "return document.body.dataset.status"))
        if b.stored("CFGDAXO.DAT") != "7,1,0\r\n":
            raise PageError("the page stored %r" % b.stored("CFGDAXO.DAT"))
        listed = b.js("const item = document.querySelector('#files li[data-file=\"CFGDAXO.DAT\"]');"
                      "return item && [item.textContent, item.querySelector('a').download];")
        if not listed or "7,1,0 CR LF" not in listed[0] or listed[1] != "CFGDAXO.DAT":
            raise PageError("the page lists the file as %r" % (listed,))
        b.driver.get(self.server.url("daxointr.html"))
        b.wait_for("return document.querySelector('#files li[data-file=\"CFGDAXO.DAT\"]')",
                   "the next visit lists the file")

    def wrong_answers(self, b):
        """A text colour out of range rings the bell and is asked again, as is a background
        equal to the text colour; Shift+F1 opens the dialogue as F1 does."""
        b.open(self.server.url("daxointr.html"))
        b.chord(Keys.SHIFT, Keys.F1)
        b.wait_for_text("Setup  Colours")
        # Tab is the browser's: it leaves the screen, and a click gives the keys back.
        b.js(KEEP_KEYS_SEEN)
        b.keys(Keys.TAB)
        tab = b.js("return [window.keysSeen, document.activeElement.id]")
        if tab[0] != [["Tab", False]] or tab[1] == "screen":
            raise PageError("Tab: keys seen and the focus after it: %r" % (tab,))
        b.driver.find_element("id", "screen").click()
        b.keys("16", Keys.ENTER)
        b.wait_for("return document.body.dataset.bells === '1'", "the bell rings once")
        expected = self.pcsim_screen(["--keys", '@10 Shift+F1 +5 "16" Enter +20 "7" Enter '
                                      '"7" Enter "2" Enter', "--screen-at", "20"],
                                     "--- screen at tick 20")
        self.expect_mirror(b, expected, "dialogue after 16")
        b.keys("7", Keys.ENTER, "7", Keys.ENTER)
        b.wait_for("return document.body.dataset.bells === '2'", "the bell rings again")
        b.keys("2", Keys.ENTER)
        if b.end_status() != 0:
            raise PageError("the intro ended with its status")
        if b.stored("CFGDAXO.DAT") != "7,2,0\r\n":
            raise PageError("the page stored %r" % b.stored("CFGDAXO.DAT"))

    def failing_store(self, b):
        """A store the browser refuses ends the intro with the console's file error report:
        a full storage as Disk full, a refusing one as Permission denied, none at all too."""
        cases = [
            ("Storage.prototype.setItem = function () {"
             " throw new DOMException('full', 'QuotaExceededError'); };", "Disk full"),
            ("Storage.prototype.setItem = function () {"
             " throw new DOMException('no', 'SecurityError'); };", "Permission denied"),
            ("Object.defineProperty(window, 'localStorage', {configurable: true,"
             " get() { throw new DOMException('no', 'SecurityError'); }});",
             "Permission denied"),
        ]
        for breaking, message in cases:
            b.open(self.server.url("daxointr.html"))
            b.js(breaking)
            b.keys(Keys.F1)
            b.wait_for_text("Setup  Colours")
            b.keys("7", Keys.ENTER, "1", Keys.ENTER)
            b.wait_for_text("Hit any key to return to system")
            status = b.press_until_end(" ")
            if status != 1 or (message + " in module DAXOINTR at address") not in b.mirror():
                raise PageError("after %s: status %s, screen:\n%s" % (breaking, status,
                                                                      b.mirror()))
            b.driver.get("about:blank")

    def blink(self, b):
        """Without reduced motion the banner's "Please wait" blinks: both phases are seen on
        the canvas; a second run takes over the blink; "Stop blinking" leaves it in the phase
        pcsim draws."""
        b.open(self.server.url("daxointr.html"))
        b.keys(Keys.ESCAPE)
        b.end_status()
        probe = ("const c = document.getElementById('screen').getContext('2d');"
                 "const d = c.getImageData(35 * 9, 11 * 16, 11 * 9, 16).data;"
                 "let lit = 0; for (let i = 0; i < d.length; i += 4) lit += d[i] === 0;"
                 "return lit;")
        seen = set()
        end = time.monotonic() + 5
        while len(seen) < 2 and time.monotonic() < end:
            seen.add(b.js(probe))
            time.sleep(0.03)
        if len(seen) < 2:
            raise PageError("the blinking cells showed one phase only: %s" % seen)
        # A second run: the first one's blink stops with it (no errors), the second blinks.
        b.driver.find_element("id", "run-again").click()
        b.wait_for("return document.body.dataset.state === 'running'", "the second run starts")
        b.wait_for_text("Press <F1> key")
        b.keys(Keys.ESCAPE)
        b.end_status()
        b.driver.find_element("id", "steady").click()
        self.pcsim_run(["--png", "banner.png"])
        b.wait_for("return document.getElementById('steady').checked", "the blink stops")
        time.sleep(0.1)
        self.expect_picture_file(b, "banner.png")

    def monochrome(self, b):
        """?adapter=mda: the monochrome branch, its screens, picture and file as pcsim's with
        --adapter mda; an adapter the PC has no preset for is refused on the page."""
        b.open(self.server.url("daxointr.html?adapter=mda"))
        b.wait_for_text("MDPA video card detected")
        mda = ["--adapter", "mda"]
        self.expect_mirror(b, self.pcsim_screen(mda + ["--screen-at", "30"],
                                                "--- screen at tick 30"), "monochrome screen")
        self.pcsim_run(mda + ["--png-at", "30", "monochrome.png"])
        self.expect_picture_file(b, "monochrome.png")
        if b.end_status() != 0:
            raise PageError("the monochrome run ended with its status")
        self.expect_mirror(b, self.pcsim_screen(mda, None), "monochrome banner")
        self.pcsim_run(mda + ["--png", "monochrome-banner.png"])
        self.expect_picture_file(b, "monochrome-banner.png")
        with open(os.path.join(self.reference, "CFGDAXO.DAT"), "rb") as written:
            expected = written.read().decode("latin-1")
        if b.stored("CFGDAXO.DAT") != expected:
            raise PageError("stored %r, pcsim wrote %r" % (b.stored("CFGDAXO.DAT"), expected))
        b.driver.get(self.server.url("daxointr.html?adapter=hercules"))
        b.wait_for("return document.body.dataset.state === 'failed'", "the page refuses it")
        status = b.js("return document.getElementById('status').textContent")
        if "unknown adapter 'hercules' (mda, cga," not in status:
            raise PageError("for ?adapter=hercules the page says %r" % status)

    def missing_files(self, b):
        """A page whose font or program cannot be fetched says so instead of running, and runs
        when asked again once it can."""
        b.driver.execute_cdp_cmd("Network.enable", {})
        b.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        for hidden in ("default8x16.psf", "daxointr.wasm"):
            self.server.hidden = {hidden}
            b.driver.get(self.server.url("daxointr.html"))
            b.wait_for("return document.body.dataset.state === 'failed'", "the page gives up")
            status = b.js("return document.getElementById('status').textContent")
            if hidden not in status or "404" not in status or \
                    not b.driver.find_element("id", "status").is_displayed():
                raise PageError("without %s the page says %r" % (hidden, status))
            b.driver.get_log("browser")  # the 404 is the point here, not an error of the page
        # Once the file is there again, Run again fetches it and runs.
        self.server.hidden = set()
        b.driver.find_element("id", "run-again").click()
        b.wait_for_text("Press <F1> key")

    def screendemo(self, b):
        """The toolkit demo: F2 opens its pop-up over a saved region and closes it, restoring
        what was under it (rows 1-15: the pop-up and its shadow); F3's list and its answer go
        as they came; Esc ends it with status 0 and the screen cleared, as the terminal is."""
        b.open(self.server.url("screendemo.html"))
        b.wait_for_text("screentools demo")
        before = b.mirror().split("\n")[:15]
        b.keys(Keys.F2)
        b.wait_for_text("This pop-up covers a saved region.")
        b.keys(Keys.F2)
        b.wait_until(lambda: b.mirror().split("\n")[:15] == before, "the pop-up closes")
        # The list (F3) answered in a message box, and both gone again.
        whole = b.mirror()
        b.keys(Keys.F3)
        b.wait_for_text("Colours")
        b.keys(Keys.DOWN, Keys.ENTER)
        b.wait_for_text("You chose Blue, number 1")
        b.keys(Keys.ENTER)
        b.wait_until(lambda: b.mirror() == whole, "the list and its answer close")
        b.keys(Keys.ESCAPE)
        status = b.end_status()
        if status != 0:
            raise PageError("Esc ended the demo with status %s" % status)
        if b.mirror().strip() != "":
            raise PageError("the demo left its screen:\n" + b.mirror())

    def touch(self, b):
        """On a phone (touch and mobile emulation, 390 CSS px across) the dialogue is done by
        taps alone: the on-screen F1, digits, Backspace and Enter, and the system keyboard that
        a tap on the screen raises (its typing field takes the focus; what is typed there,
        Backspace and Enter reach the PC). The file stored is the one typed keys store."""
        b.cdp("Emulation.setDeviceMetricsOverride", {"width": 390, "height": 844,
                                                      "deviceScaleFactor": 3, "mobile": True})
        b.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        b.open(self.server.url("daxointr.html"))
        b.wait_for_text("Press <F1> key")
        b.tap(None, '#touch-keys button[data-key="F1"]')
        b.wait_for_text("Setup  Colours")
        b.tap("screen")
        b.wait_for("return document.activeElement.id === 'typing'", "the typing field is focused")
        b.cdp("Input.insertText", {"text": "7"})
        b.wait_for_text("colour (0-15): 7")
        # A keyboard's Backspace and named keys there reach the PC too.
        b.cdp("Input.insertText", {"text": "3"})
        b.wait_for_text("colour (0-15): 73")
        b.driver.find_element("id", "typing").send_keys(Keys.BACKSPACE)
        b.wait_until(lambda: "colour (0-15): 73" not in b.mirror(), "the 3 is taken back")
        b.driver.find_element("id", "typing").send_keys(Keys.ENTER)
        b.tap(None, '#touch-keys button[data-key="2"]')
        b.tap(None, '#touch-keys button[data-key="Backspace"]')
        b.tap(None, '#touch-keys button[data-key="1"]')
        b.wait_for_text("Background colour (0-7): 1")
        if "(0-7): 12" in b.mirror():
            raise PageError("the on-screen Backspace did not take back the 2")
        b.tap(None, '#touch-keys button[data-key="Enter"]')
        if b.end_status() != 0:
            raise PageError("the intro ended with its status")
        if b.stored("CFGDAXO.DAT") != "7,1,0\r\n":
            raise PageError("the page stored %r" % b.stored("CFGDAXO.DAT"))

    def sizes(self, b):
        """The screen at every width from 320 CSS px: in whole multiples of its pixels (in
        device pixels) sharp where one fits, smooth and as wide as the room below that, as
        wide as the room in "fit"; full screen fills the screen and is left again."""
        b.open(self.server.url("daxointr.html"))
        b.driver.find_element("id", "full-screen").click()
        b.wait_for("return document.fullscreenElement && document.fullscreenElement.id === "
                   "'frame'", "full screen")
        fits = b.js("const r = document.getElementById('screen').getBoundingClientRect();"
                    "return [r.width, r.height, innerWidth, innerHeight, "
                    "document.activeElement.id];")
        if fits[0] > fits[2] + 0.5 or fits[1] > fits[3] + 0.5 or fits[0] < 720 or \
                fits[4] != "screen":
            raise PageError("in full screen the screen is %sx%s in %sx%s, focus on %r" %
                            tuple(fits))
        b.driver.find_element("id", "full-screen").click()
        b.wait_for("return document.fullscreenElement === null", "full screen left")
        for width, ratio, mode in [(320, 1, "integer"), (500, 1, "integer"), (500, 2, "integer"),
                                   (800, 1, "integer"), (1600, 1, "integer"), (1000, 1, "fit"),
                                   (320, 1, "fit"), (1600, 1.5, "integer")]:
            b.cdp("Emulation.setDeviceMetricsOverride", {"width": width, "height": 900,
                                                          "deviceScaleFactor": ratio,
                                                          "mobile": False})
            b.js("const s = document.getElementById('scale'); s.value = arguments[0];"
                 "s.dispatchEvent(new Event('change'));", mode)
            b.next_frames()
            room, shown, rendering = b.js(
                "const c = document.getElementById('screen');"
                "return [document.getElementById('frame').clientWidth,"
                " c.getBoundingClientRect().width, getComputedStyle(c).imageRendering];")
            whole = int(room * ratio // 720)
            if mode == "integer" and whole >= 1:
                expected, sharp = whole * 720 / ratio, True
            else:
                expected, sharp = room, False
            if abs(shown - expected) > 0.5 or (rendering == "pixelated") != sharp:
                raise PageError("at %s CSS px, ratio %s, %s: the screen is %.1f px wide, %s; "
                                "expected %.1f px, %s" % (width, ratio, mode, shown, rendering,
                                                          expected,
                                                          "sharp" if sharp else "smooth"))

    def browser_keys(self, b):
        """The browser keeps its own keys whatever the program reads; the intro's screen takes
        only what the intro reads, the demo's every other key. The page lists both."""
        always = [("+", "Equal", True, False), ("-", "Minus", True, False),
                  ("0", "Digit0", True, False), ("=", "Equal", True, False),
                  ("F5", "F5", False, False), ("r", "KeyR", True, False),
                  ("F11", "F11", False, False), ("F12", "F12", False, False),
                  ("l", "KeyL", True, False), ("d", "KeyD", False, True),
                  ("f", "KeyF", True, False), ("p", "KeyP", True, False),
                  ("s", "KeyS", True, False), ("ArrowLeft", "ArrowLeft", False, True),
                  ("d", "KeyD", True, False), ("j", "KeyJ", True, False),
                  ("Tab", "Tab", False, False)]
        intro_not = [("F2", "F2", False, False), ("x", "KeyX", False, True),
                     ("ArrowUp", "ArrowUp", False, False), ("k", "KeyK", True, False)]
        intro_takes = [("F1", "F1", False, False), ("Escape", "Escape", False, False),
                       ("Backspace", "Backspace", False, False), ("c", "KeyC", True, False),
                       ("7", "Digit7", False, False), ("Enter", "Enter", False, False)]
        demo_takes = [("x", "KeyX", False, True), ("F2", "F2", False, False),
                      ("ArrowUp", "ArrowUp", False, False), ("F1", "F1", False, False)]
        for page, not_taken, taken in [("daxointr", always + intro_not, intro_takes),
                                       ("screendemo", always, demo_takes)]:
            b.open(self.server.url(page + ".html"))
            b.wait_for("return document.getElementById('mirror').textContent.trim() !== ''",
                       "the first screen")
            for wanted, keys in ((False, not_taken), (True, taken)):
                for key, code, ctrl, alt in keys:
                    if b.taken("screen", key, code, ctrl, alt) != wanted:
                        raise PageError("%s: %s%s%s is %s" % (
                            page, "Ctrl+" if ctrl else "", "Alt+" if alt else "", key,
                            "taken from the browser" if not wanted else "left to the browser"))
            listed = b.js("return document.getElementById('keys').innerText")
            for words in ("Ctrl+plus", "F5", "Ctrl+R", "F11", "F12", "Alt+Left"):
                if words not in listed:
                    raise PageError("%s lists the keys as %r" % (page, listed))
            if page == "daxointr" and not all(k in listed for k in ("F1", "Enter", "Backspace")):
                raise PageError("the intro lists the keys as %r" % listed)
        # A real Ctrl+plus with the screen focused types nothing into the intro's prompt.
        b.open(self.server.url("daxointr.html"))
        b.keys(Keys.F1)
        b.wait_for_text("Setup  Colours")
        before = b.mirror()
        b.chord(Keys.CONTROL, "+")
        b.chord(Keys.CONTROL, "-")
        b.chord(Keys.CONTROL, "0")
        time.sleep(0.2)
        if b.mirror() != before:
            raise PageError("the zoom keys reached the PC:\n" + b.mirror())

    def speech(self, b):
        """The live region says what changed: one typed digit is its prompt's row alone, and no
        spoken text has line-drawing, block or shade characters (the demo's boxes and shadows);
        the whole screen stays as text, not spoken."""
        b.open(self.server.url("daxointr.html"))
        b.js("window.spokenTexts = []; new MutationObserver(() => window.spokenTexts.push("
             "document.getElementById('spoken').textContent)).observe("
             "document.getElementById('spoken'), {childList: true, characterData: true,"
             " subtree: true});")
        b.keys(Keys.F1)
        b.wait_for_text("Setup  Colours")
        b.wait_for("return window.spokenTexts.length > 0", "the dialogue is spoken")
        b.js("window.spokenTexts = [];")
        b.keys("7")
        b.wait_for_text("colour (0-15): 7")
        b.wait_for("return window.spokenTexts.length > 0", "the digit is spoken")
        said = b.js("return window.spokenTexts")
        if said != ["Please select Foreground (text) colour (0-15): 7"]:
            raise PageError("one typed digit is spoken as %r" % said)
        if b.js("return document.getElementById('mirror').hasAttribute('aria-live')"):
            raise PageError("the whole screen's text is a live region")
        b.open(self.server.url("screendemo.html"))
        b.wait_for_text("screentools demo")
        b.keys(Keys.F2)
        b.wait_for_text("This pop-up covers a saved region.")
        spoken = b.js("return document.getElementById('spoken').textContent")
        drawing = [c for c in spoken if 0x2500 <= ord(c) <= 0x25A0]
        if drawing or "This pop-up covers a saved region." not in spoken:
            raise PageError("the demo's pop-up is spoken as %r" % spoken)
        if not any(0x2500 <= ord(c) <= 0x25A0 for c in b.mirror()):
            raise PageError("the demo's screen has no line drawing to leave out")

    def end(self, b):
        """At the end the screen keeps the focus and a stray key starts nothing: Enter and
        Space after the last answer; "Run again" starts the next run by its own activation. A
        page not yet shown (a background tab) starts its PC only when it is first shown."""
        b.open(self.server.url("daxointr.html"))
        b.keys(Keys.F1)
        b.wait_for_text("Setup  Colours")
        b.keys("7", Keys.ENTER, "1", Keys.ENTER, Keys.ENTER, " ", Keys.ENTER)
        b.end_status()
        time.sleep(0.3)
        state = b.js("return [document.body.dataset.state, document.activeElement.id]")
        if state != ["ended", "screen"]:
            raise PageError("after the end and stray keys: state and focus %r" % state)
        b.driver.find_element("id", "run-again").click()
        b.wait_for_text("Press <F1> key")
        b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "window.pageShown = false; Object.defineProperty(document, 'visibilityState', "
            "{get: () => window.pageShown ? 'visible' : 'hidden'});")})
        b.driver.get(self.server.url("daxointr.html"))
        time.sleep(1)
        hidden = b.js("return [document.body.dataset.state, document.body.dataset.firstFrame]")
        if hidden != ["loading", None]:
            raise PageError("a page not shown runs its PC: state, first frame %r" % (hidden,))
        b.js("window.pageShown = true; document.dispatchEvent(new Event('visibilitychange'));")
        b.wait_for_text("Press <F1> key")
        if "first shown" not in b.js("return document.getElementById('hint').textContent"):
            raise PageError("the page does not say when the PC starts")

    def small_points(self, b):
        """A page opened from a file says how to serve it; the adapter control lists pcsim's
        adapters and runs the chosen one; the screen's text is copied; no "Loading" beside the
        no-script message; a description; the file list follows a store in another tab."""
        b.driver.get("file://" + os.path.abspath(os.path.join(self.web_dir, "daxointr.html")))
        b.wait_for("return document.body.dataset.state === 'failed'", "the page gives up")
        status = b.js("return document.getElementById('status').textContent")
        if "http.server" not in status or "http://127.0.0.1:8000/daxointr.html" not in status \
                or b.driver.find_element("id", "run-again").is_displayed():
            raise PageError("from a file the page says %r (and offers to run again)" % status)
        b.driver.get_log("browser")  # the browser's refusals of the page's preloads from a file
        b.driver.get(self.server.url("daxointr.html?adapter=hercules"))
        b.wait_for("return document.body.dataset.state === 'failed'", "the page refuses it")
        refusal = b.js("return document.getElementById('status').textContent")
        names = refusal[refusal.index("(") + 1:refusal.rindex(")")].split(", ")
        offered = b.js("return Array.from(document.querySelectorAll('#adapter option'),"
                       " (o) => o.value)")
        if offered != names:
            raise PageError("the adapter control offers %r, the PC has %r" % (offered, names))
        b.open(self.server.url("daxointr.html"))
        if b.js("return document.getElementById('adapter').value") != "vga":
            raise PageError("the adapter control does not show the colour VGA")
        b.js("const s = document.getElementById('adapter'); s.value = 'mda';"
             "s.dispatchEvent(new Event('change'));")
        b.wait_for_text("MDPA video card detected")
        if "adapter=mda" not in b.driver.current_url:
            raise PageError("the chosen adapter is not in the address: " + b.driver.current_url)
        b.cdp("Browser.grantPermissions", {"permissions": ["clipboardReadWrite",
                                                            "clipboardSanitizedWrite"]})
        b.driver.find_element("css selector", "details summary").click()
        b.driver.find_element("id", "copy").click()
        copied = b.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], (e) => arguments[0](String(e)));")
        if copied != b.mirror() or "MDPA video card detected" not in copied:
            raise PageError("the copied text is %r" % copied)
        description = b.js("const m = document.querySelector('meta[name=description]');"
                           "return m && m.content;")
        if not description or len(description) < 40:
            raise PageError("the page's description is %r" % description)
        # Another tab stores a file: the first one's list shows it.
        first = b.driver.current_window_handle
        b.driver.switch_to.new_window("tab")
        b.driver.get(self.server.url("daxointr.html"))
        b.js("localStorage.setItem('daxo-file:OTHER.DAT', 'abc');")
        b.driver.switch_to.window(first)
        b.wait_for("return document.querySelector('#files li[data-file=\"OTHER.DAT\"]')",
                   "the other tab's file is listed")
        b.cdp("Emulation.setScriptExecutionDisabled", {"value": True})
        b.driver.get(self.server.url("daxointr.html"))
        shown = b.js("return document.getElementById('status').textContent")
        b.cdp("Emulation.setScriptExecutionDisabled", {"value": False})
        if shown.strip() != "":
            raise PageError("without scripts the page still says %r" % shown)

    def axe_source(self):
        """axe-core's script, installed with npm into the build folder on first use; None
        (with the reason) where it cannot be had."""
        folder = os.path.join(self.web_dir, "test-tools")
        script = os.path.join(folder, "node_modules", "axe-core", "axe.min.js")
        if not os.path.exists(script):
            npm = shutil.which("npm")
            if npm is None:
                return None, "no npm here (Debian: apt-get install npm)"
            os.makedirs(folder, exist_ok=True)
            run = subprocess.run([npm, "install", "--prefix", folder, "--no-audit", "--no-fund",
                                  "--no-save", "axe-core@4"], capture_output=True, text=True,
                                 timeout=300)
            if run.returncode != 0 or not os.path.exists(script):
                return None, "npm cannot install axe-core: " + run.stderr.strip()[-300:]
        with open(script) as source:
            return source.read(), None

    def accessibility(self, b):
        """axe-core finds no violations and nothing to review in each page's states: the
        intro's offer, dialogue and end, the demo running and ended."""
        source, reason = self.axe_source()
        if source is None:
            print("skipped: " + reason)
            raise SkippedCase()

        def check(state):
            b.js(source)
            result = b.driver.execute_async_script(
                "axe.run(document, {resultTypes: ['violations', 'incomplete']}).then("
                "(r) => arguments[0]([r.violations, r.incomplete].map((list) => list.map("
                "(rule) => rule.id + ': ' + rule.nodes.map((n) => n.target.join(' '))"
                ".join(', ')))), (e) => arguments[0]([[String(e)], []]));")
            if result != [[], []]:
                raise PageError("axe-core in %s: violations %r, to review %r" % (
                    state, result[0], result[1]))

        b.open(self.server.url("daxointr.html"))
        b.wait_for_text("Press <F1> key")
        check("the offer")
        b.keys(Keys.F1)
        b.wait_for_text("Setup  Colours")
        check("the dialogue")
        b.keys("7", Keys.ENTER, "1", Keys.ENTER)
        b.end_status()
        check("the intro's end")
        b.open(self.server.url("screendemo.html"))
        b.wait_for_text("screentools demo")
        check("the demo")
        b.keys(Keys.ESCAPE)
        b.end_status()
        check("the demo's end")

    def guide_page(self, b):
        """The guide's first program as a page (built by guide_page_test.sh): its window and
        text, the names of keys shown in it, Esc ending it with status 0."""
        b.open(self.server.url("hello_window.html"))
        b.wait_for_text("Hello, terminal!")
        row = b.mirror().split("\n")[9]
        if "║           Hello, terminal!            ║" not in row:
            raise PageError("row 10 is %r" % row)
        b.keys("a")
        b.wait_for_text("Key: a")
        # A key without a character of its own shows by its name.
        b.keys(Keys.F2)
        b.wait_for_text("Key: F2")
        b.keys(Keys.ESCAPE)
        if b.end_status() != 0:
            raise PageError("Esc ended the program with status %s" % b.js(
                "return document.body.dataset.status"))

    def guide_widgets(self, b):
        """The guide's widget program as a page (built by guide_page_test.sh): the list with its
        first drink selected, a drink chosen by its letter, the cups typed, the order confirmed
        with Y and shown, Esc ending it with status 0."""
        b.open(self.server.url("widgets.html"))
        b.wait_for_text("No order yet")
        rows = b.mirror().split("\n")
        if rows[3].strip() != "│ Coffee                │":
            raise PageError("row 4 is %r" % rows[3])
        b.keys("m", "m")
        b.wait_for_text("│ Mint tea")
        b.keys(Keys.ENTER)
        b.wait_for_text("How many cups (1-99)?")
        b.keys("x", "2", Keys.ENTER)
        b.wait_for_text("12 x Mint tea")
        b.keys("y")
        b.wait_for_text("Ordered: 12 x Mint tea")
        b.keys(Keys.ESCAPE)
        if b.end_status() != 0:
            raise PageError("Esc ended the program with status %s" % b.js(
                "return document.body.dataset.status"))


CASES = {
    "offer": ("offer_then_banner", True),
    "colour-setup": ("colour_setup", True),
    "wrong-answers": ("wrong_answers", True),
    "failing-store": ("failing_store", True),
    "blink": ("blink", False),
    "monochrome": ("monochrome", True),
    "missing-files": ("missing_files", True),
    "screendemo": ("screendemo", True),
    "touch": ("touch", True),
    "sizes": ("sizes", True),
    "browser-keys": ("browser_keys", True),
    "speech": ("speech", True),
    "end": ("end", True),
    "small-points": ("small_points", True),
    "accessibility": ("accessibility", True),
    "guide-page": ("guide_page", True),
    "guide-widgets": ("guide_widgets", True),
}


def main():
    check_only = sys.argv[1:] == ["--check-browser"]
    if len(sys.argv) < 4 and not check_only:
        print(__doc__, file=sys.stderr)
        return 2
    chromium = find_program(["chromium", "chromium-browser", "google-chrome"], "DAXO_CHROMIUM")
    driver = find_program(["chromedriver"], "DAXO_CHROMEDRIVER")
    missing = [what for what, found in [("chromium", chromium), ("chromedriver", driver),
                                        ("python3-selenium", webdriver)] if found is None]
    if missing:
        print("skipped: no %s here (Debian: apt-get install chromium chromium-driver "
              "python3-selenium)" % ", ".join(missing))
        return SKIPPED
    if check_only:
        return 0
    web_dir, pcsim, names = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    cases = Cases(web_dir, pcsim, chromium, driver)
    failed = skipped = 0
    try:
        for name in names:
            method, reduced_motion = CASES[name]
            browser = cases.browser(reduced_motion)
            try:
                getattr(cases, method)(browser)
                errors = [entry["message"] for entry in browser.driver.get_log("browser")
                          if entry.get("level") == "SEVERE"]
                if errors:
                    raise PageError("the page reported errors:\n" + "\n".join(errors))
                print("passed: %s" % name)
            except SkippedCase:
                skipped += 1
            except Exception as error:  # the case fails, with the browser's console after it
                failed += 1
                print("FAILED: %s: %s" % (name, error))
                for entry in browser.driver.get_log("browser"):
                    print("  browser: %s" % entry.get("message"))
            finally:
                browser.quit()
    finally:
        cases.close()
    return 1 if failed else SKIPPED if skipped == len(names) else 0


if __name__ == "__main__":
    sys.exit(main())
