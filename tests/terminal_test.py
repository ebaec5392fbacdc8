"""The built program on a real pseudo-terminal: it waits where it should, and only there."""
import os
import select
import signal
import sys
import time

from terminal import start_on_terminal
from texts import END, PAUSE, QUESTION, count_line

PROGRAM = sys.argv[1]
QUIET = 0.5  # how long the program must stay silent to count as waiting


class Terminal:
    """The program started on a pseudo-terminal of its own, as a user at a console sees it."""

    def __init__(self):
        self.process, self.master = start_on_terminal(PROGRAM)
        self.seen = b""

    def text(self):
        # The terminal writes a line end as carriage return and line feed.
        return self.seen.replace(b"\r\n", b"\n").decode("ascii")

    def _take(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.master, 65536)
        except OSError:  # the program has ended and closed the terminal
            chunk = b""
        if not chunk:
            time.sleep(timeout)
            return False
        self.seen += chunk
        return True

    def wait_for(self, text, times=1, timeout=30):
        deadline = time.monotonic() + timeout
        while self.text().count(text) < times:
            assert time.monotonic() < deadline, f"waited for {times} x {text!r}; saw:\n{self.text()[-500:]}"
            self._take(0.1)

    def stays_quiet(self):
        before = len(self.seen)
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline:
            self._take(0.05)
        return len(self.seen) == before

    def type(self, keys):
        os.write(self.master, keys)

    def pauses(self):
        return self.text().count(PAUSE)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        os.close(self.master)


def pauses_one_at_a_time():
    term = Terminal()
    term.wait_for(QUESTION)
    assert term.stays_quiet(), "the question must wait for an answer"
    term.type(b"\n")
    term.wait_for(PAUSE)
    assert term.stays_quiet() and term.pauses() == 1, "Enter at the question shows one exercise, then waits"
    for shown in (2, 3):
        term.type(b"\n")
        term.wait_for(PAUSE, shown)
        assert term.stays_quiet() and term.pauses() == shown, "each Enter shows exactly one more exercise"
    term.type(b"x\n")
    term.wait_for(PAUSE, 5)
    assert term.stays_quiet() and term.pauses() == 5, "x and Enter pass two pauses"
    term.type(b"\x04")
    term.wait_for(PAUSE, 6)
    assert term.stays_quiet() and term.pauses() == 6, "Ctrl+D passes one pause only"
    term.type(b"\n")
    term.wait_for(PAUSE, 7)
    assert term.stays_quiet() and term.pauses() == 7, "after Ctrl+D the next pause waits again"
    term.type(b"\x03")
    assert term.process.wait(timeout=10) == -signal.SIGINT, "Ctrl+C ends the program as usual"
    term.close()


def last_pause_waits_for_enter():
    term = Terminal()
    term.wait_for(QUESTION)
    term.type(b"j\n")
    term.wait_for("untere Grenze eingeben\n")
    assert term.stays_quiet()
    term.type(b"-3\n")
    term.wait_for("obere Grenze eingeben\n")
    assert term.stays_quiet()
    term.type(b"3\n")
    term.wait_for(END)
    assert count_line(0) in term.text()
    assert term.stays_quiet() and term.process.poll() is None, "the last pause waits for Enter"
    term.type(b"\n")
    assert term.process.wait(timeout=10) == 0
    term.close()


pauses_one_at_a_time()
last_pause_waits_for_enter()
print("terminal dialogue: all checks passed")
