"""The web page in headless Chromium, opened from file:// after being copied alone into an empty
folder. The keys of the console tests are typed on the page and on the native program on a
pseudo-terminal, step by step, and what the page's terminal shows must be what the native
program's terminal shows, up to the page's notice that the program has ended. Also: the page
is one file of at most 1 MB whose program asks for at most 64 MB; it loads nothing from anywhere,
logs no error, has the keyboard focus at once, echoes keys during a long search, starts anew on
Enter after an end, fits a phone's width and keeps its text for screen readers.

    /usr/bin/python3 page_test.py PAGE PROGRAM     (Debian's python3, which has selenium)
"""
import base64
import functools
import http.server
import json
import os
import re
import shutil
import signal
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.dirname(HERE), os.path.join(HERE, "..", "..", "web")]
from make_page import initial_memory  # noqa: E402
from terminal import ESCAPES, Terminal  # noqa: E402
from texts import END, INTRODUCTION, PAUSE, QUESTION, WAIT, count_line  # noqa: E402

PAGE, PROGRAM = sys.argv[1], sys.argv[2]
NOTICE = "Das Programm ist beendet. Mit ENTER starten Sie es neu.\n"
ENTER, BACKSPACE, CTRL_C, CTRL_D = b"\r", b"\x7f", b"\x03", b"\x04"
QUIET = 0.5  # how long a terminal must stay unchanged to count as waiting


def screen_of(raw):
    """What a terminal shows for the bytes `raw`: lines as drawn, with Backspace moving the
    cursor back and blanks at the end of a line dropped."""
    lines, line, column = [], [], 0
    for c in ESCAPES.sub(b"", raw).decode("ascii"):
        if c == "\n":
            lines.append("".join(line).rstrip())
            line, column = [], 0
        elif c == "\r":
            column = 0
        elif c == "\b":
            column = max(column - 1, 0)
        else:
            line[column:column + 1] = [c]
            column += 1
    return "\n".join(lines + ["".join(line).rstrip()]).rstrip("\n")


class Page:
    """The page in the browser, used like tests/terminal.py's Terminal."""

    TEXT = """const buffer = window.lotfussTerminal.buffer.active;
              const lines = [];
              for (let row = 0; row < buffer.length; row++) {
                const line = buffer.getLine(row);
                const text = line.translateToString(false);
                if (line.isWrapped) lines[lines.length - 1] += text; else lines.push(text);
              }
              return lines;"""

    def __init__(self, driver, url):
        self.driver = driver
        driver.get(url)
        self.wait_for(QUESTION)
        # Milliseconds from the request for the page to just after the question was seen.
        self.question_seen = driver.execute_script("return performance.now()")

    def text(self):
        """Every line so far, a line that wraps on the screen as one, without blanks at the end."""
        lines = self.driver.execute_script(self.TEXT)
        return "\n".join(line.rstrip() for line in lines).rstrip("\n")

    def count(self, text):
        return (self.text() + "\n").count(text)

    def wait_for(self, text, times=1, timeout=30):
        deadline = time.monotonic() + timeout
        while self.count(text) < times:
            assert time.monotonic() < deadline, f"waited for {times} x {text!r}; saw:\n{self.text()[-500:]}"
            time.sleep(0.05)

    def stays_quiet(self):
        before = self.text()
        time.sleep(QUIET)
        return self.text() == before

    def type(self, keys):
        """Types `keys` as key presses; control characters as Ctrl with their letter."""
        actions = ActionChains(self.driver)
        for byte in keys:
            if byte == ENTER[0]:
                actions.send_keys(Keys.ENTER)
            elif byte == BACKSPACE[0]:
                actions.send_keys(Keys.BACKSPACE)
            elif byte < 0x20:
                actions.key_down(Keys.CONTROL).send_keys(chr(byte + 0x60)).key_up(Keys.CONTROL)
            else:
                actions.send_keys(chr(byte))
        actions.perform()

    def paste(self, keys):
        """`keys` arrive all at once, as pasted text does."""
        self.driver.execute_script("window.lotfussTerminal.paste(arguments[0])", keys.decode("ascii"))


class Native:
    """The native program on a pseudo-terminal with echo, as at a console."""

    def __init__(self):
        self.term = Terminal(PROGRAM)
        self.term.wait_for(QUESTION)

    def text(self):
        return screen_of(self.term.seen)

    def count(self, text):
        return self.term.count(text)

    def wait_for(self, text, times=1):
        self.term.wait_for(text, times)

    def stays_quiet(self):
        return self.term.stays_quiet()

    def type(self, keys):
        self.term.type(keys)

    def wait_end(self, timeout=30):
        """Until the program has ended, reading what it writes meanwhile (a terminal that is not
        read stops a program that writes)."""
        deadline = time.monotonic() + timeout
        while self.term.process.poll() is None:
            assert time.monotonic() < deadline, f"the program goes on; saw:\n{self.text()[-500:]}"
            self.term._take(0.05)
        self.term.stays_quiet()  # takes what is still on its way to the screen (the ^C, say)

    paste = type  # one write: the terminal takes it all at once, as typed ahead


def run_both(driver, url, steps, why):
    """Types each step's keys on the page and on the native program, waits until both show the
    step's text so many times and stay quiet (text None: until the run has ended), and compares
    what the two terminals show, the page up to its notice of the end. Returns the page."""
    page, native = Page(driver, url), Native()
    try:
        for keys, text, times, how in steps:
            getattr(page, how)(keys)
            getattr(native, how)(keys)
            if text is None:
                page.wait_for(NOTICE)
                native.wait_end()
                continue
            for side in (page, native):
                side.wait_for(text, times)
                assert side.stays_quiet() and side.count(text) == times, f"{why}: {keys!r} shows {text!r} {times} x"
        shown = page.text().split("\n\n" + NOTICE.rstrip("\n"))[0].rstrip("\n")
        assert shown == native.text(), \
            f"{why}: the page shows\n{shown[-1500:]}\n--- the terminal shows\n{native.text()[-1500:]}"
        return page
    finally:
        native.term.close()


def type_step(keys, text, times=1):
    return (keys, text, times, "type")


def fresh_browser(profile):
    options = Options()
    for argument in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1000,900",
                     f"--user-data-dir={profile}"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(options=options)


def check_alone_and_small(page_file):
    size = os.path.getsize(page_file)
    assert size <= 1 << 20, f"the page has {size} bytes, more than 1 MB"
    html = open(page_file, encoding="utf-8").read()
    wasm = re.search(r'<script type="application/octet-stream" id="program-wasm">\s*([A-Za-z0-9+/=]+)', html)
    memory = initial_memory(base64.b64decode(wasm.group(1)))
    assert memory <= 64 << 20, f"the program asks for {memory >> 20} MB"
    print(f"page: {size} bytes; the program asks for {memory >> 20} MB of memory")


def check_start(driver, url):
    """The question within reach of the keyboard at once, readable to screen readers."""
    page = Page(driver, url)
    assert page.text() == (INTRODUCTION + QUESTION).rstrip("\n")
    focused = driver.execute_script("return document.activeElement.classList.contains('xterm-helper-textarea')")
    assert focused, "the terminal has the keyboard focus when the page opens"
    # The tree that screen readers read follows the screen a moment later.
    deadline = time.monotonic() + 10
    while "Wollen Sie die Grenzen aendern (j/n)?" not in driver.find_element(
            By.CSS_SELECTOR, ".xterm-accessibility").get_attribute("textContent"):
        assert time.monotonic() < deadline, "screen readers find the text"
        time.sleep(0.05)
    print(f"question on the screen at most {page.question_seen:.0f} ms after the page was asked for "
          "(a fresh browser; the tests poll every 50 ms)")


def check_phone(driver, url):
    """On a phone's width the page scrolls nowhere sideways; long lines wrap and read the same."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True})
    try:
        page = Page(driver, url)
        assert page.text() == (INTRODUCTION + QUESTION).rstrip("\n"), "wrapped lines read as the program wrote them"
        columns, wide, room = driver.execute_script(
            "return [window.lotfussTerminal.cols, document.documentElement.scrollWidth, window.innerWidth]")
        assert columns < 80 and wide <= room, f"{columns} columns, {wide} px wide in {room} px"
    finally:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def check_restart(page):
    """Enter after the end starts the program anew, and it works."""
    assert page.text().endswith(NOTICE.rstrip("\n")), "the page says that the program has ended"
    page.type(b"x")
    assert page.stays_quiet(), "after the end only Enter counts"
    page.type(ENTER)
    page.wait_for(QUESTION, 2)
    pauses = page.count(PAUSE)
    page.type(ENTER)
    page.wait_for(PAUSE, pauses + 1)


def check_long_search(driver, url):
    """Every 32-bit value as bounds: no exercise comes for minutes. Keys typed meanwhile echo,
    Ctrl+C ends the search at once, and the page shows what the native terminal shows."""
    # One line a step: the program's answer to a line would mix with the echo of keys typed later.
    page = run_both(driver, url, [type_step(b"j" + ENTER, "untere Grenze eingeben\n"),
                                  type_step(b"-2147483648 2147483647" + ENTER, WAIT),
                                  type_step(b"abc", "abc"),
                                  type_step(CTRL_C, None)], "long search")
    check_restart(page)


def check_served(driver, folder):
    """From a web server the page works as from a file. Returns the page's address there."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *_):
            pass

    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        url = f"http://127.0.0.1:{server.server_address[1]}/lotfuss.html"
        page = Page(driver, url)
        assert page.text() == (INTRODUCTION + QUESTION).rstrip("\n")
        page.type(ENTER)
        page.wait_for(PAUSE)
        return url
    finally:
        server.shutdown()
        server.server_close()


def check_no_outside_loads(driver, page_urls):
    """Nothing but the page itself and what it makes in memory (blob: and data: URLs)."""
    loaded = set()
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        # The browser's own pages (its new tab, say) load what they load; what counts is what
        # the page and its worker (a blob: document) ask for.
        if message["method"] == "Network.requestWillBeSent" and \
                message["params"].get("documentURL", "").startswith((*page_urls, "blob:")):
            loaded.add(message["params"]["request"]["url"])
    assert set(page_urls) <= loaded, "the browser's log of what was loaded is at hand"
    outside = [url for url in loaded if url not in page_urls and not url.startswith(("blob:", "data:"))]
    assert not outside, f"the page loaded {outside}"
    print(f"loaded: the page (from a file and from a server) and {len(loaded) - len(page_urls)} blob: or "
          "data: URLs it made itself")


def main():
    # Ctrl+C must end the native program also where this test was started with SIGINT ignored
    # (as a background job of a shell without job control), which the program would inherit.
    if signal.getsignal(signal.SIGINT) == signal.SIG_IGN:
        signal.signal(signal.SIGINT, signal.SIG_DFL)
    folder = tempfile.mkdtemp()
    profile = tempfile.mkdtemp()
    driver = None
    try:
        page_file = os.path.join(folder, "lotfuss.html")
        shutil.copy(PAGE, page_file)
        check_alone_and_small(page_file)
        url = "file://" + page_file
        driver = fresh_browser(profile)
        driver.get_log("performance")  # what the browser loaded for itself before the page

        check_start(driver, url)
        pauses = [type_step(ENTER, PAUSE, 1), type_step(ENTER, PAUSE, 2), type_step(ENTER, PAUSE, 3),
                  type_step(b"x" + ENTER, PAUSE, 5), type_step(CTRL_D, PAUSE, 6), type_step(CTRL_D, PAUSE, 7),
                  type_step(ENTER, PAUSE, 8), type_step(CTRL_C, None)]
        check_restart(run_both(driver, url, pauses, "pauses, Ctrl+D and Ctrl+C"))
        for answer in [b"j" + ENTER, b"j" + CTRL_D, b"x" + BACKSPACE + b"j" + ENTER]:
            bounds = [type_step(answer, "untere Grenze eingeben\n"),
                      type_step(b"-3" + ENTER, "obere Grenze eingeben\n"),
                      type_step(b"34" + BACKSPACE + ENTER, END), type_step(ENTER, None)]
            page = run_both(driver, url, bounds, f"bounds after {answer!r}")
            assert count_line(0) in page.text() + "\n"
        check_restart(page)  # after an end by Enter at the final pause
        # 374 exercises from -4 to 5: the bounds and every pause's Enter typed ahead at once.
        ahead = [(b"j" + ENTER + b"-4 5" + ENTER + ENTER * 375, None, 1, "paste")]
        page = run_both(driver, url, ahead, "a whole run typed ahead")
        assert page.count(PAUSE) == 374 and count_line(374) in page.text() + "\n"
        # Wide and lopsided bounds take other ways through the search, each with its own depth of
        # calls to put aside while a pause waits.
        for bounds in [b"-1 100", b"-100 1", b"-1000 1000"]:
            wide = [type_step(b"j" + ENTER, "untere Grenze eingeben\n"), type_step(bounds + ENTER, PAUSE, 1),
                    type_step(ENTER, PAUSE, 2), type_step(ENTER, PAUSE, 3), type_step(CTRL_C, None)]
            run_both(driver, url, wide, f"bounds {bounds.decode()}")
        check_long_search(driver, url)
        check_phone(driver, url)
        served = check_served(driver, folder)

        check_no_outside_loads(driver, [url, served])
        errors = [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
        assert not errors, f"the browser's console shows errors: {errors}"
    finally:
        if driver:
            driver.quit()
        shutil.rmtree(folder)
        shutil.rmtree(profile, ignore_errors=True)
    print("web page: all checks passed")


main()
