"""Starting the program on a pseudo-terminal of its own, as a user at a console has it."""
import fcntl
import os
import re
import select
import subprocess
import termios
import time


def start_on_terminal(command, echo=True, suspend=True):
    """Returns the process and the terminal's master side. `command` is the program, or a list
    (the program under Wine). Without echo, the terminal also leaves line ends as the program
    writes them, so that what it shows is the program's own. Without `suspend`, Ctrl+Z is a key
    like any other rather than the terminal's signal to stop the program."""
    master, slave = os.openpty()
    mode = termios.tcgetattr(slave)
    if not echo:
        mode[1] &= ~termios.OPOST
        mode[3] &= ~termios.ECHO
    if not suspend:
        mode[6][termios.VSUSP] = os.fpathconf(slave, "PC_VDISABLE")  # the value that means no key
    termios.tcsetattr(slave, termios.TCSANOW, mode)
    # A session of its own with the terminal as its controlling one, so that Ctrl+C and Ctrl+D
    # mean there what they mean at a console.
    process = subprocess.Popen(command if isinstance(command, list) else [command], stdin=slave, stdout=slave,
                               stderr=slave, start_new_session=True,
                               preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)
    return process, master


# Escape sequences a console draws with (Wine's console on a terminal moves and hides the cursor,
# clears to the end of a line), which are not text.
ESCAPES = re.compile(rb"\x1b(?:\[[0-9;?]*[ -/]*[@-~]|\][^\x07\x1b]*(?:\x07|\x1b\\)|[()][0-9A-Za-z]|[=>78])")


class Terminal:
    """The program started on a pseudo-terminal of its own, as a user at a console sees it.

    With `screen`, what is seen is taken as a console draws it: escape sequences and every CR
    are removed and blanks at the end of a line dropped. Otherwise only the terminal's own CR
    before each line end is removed, so that any other byte the program writes is seen."""

    QUIET = 0.5  # how long the program must stay silent to count as waiting

    def __init__(self, command, screen=False):
        self.process, self.master = start_on_terminal(command, suspend=not screen)
        self.screen = screen
        self.seen = b""

    def text(self):
        if not self.screen:
            # The terminal writes a line end as carriage return and line feed.
            return self.seen.replace(b"\r\n", b"\n").decode("ascii")
        drawn = ESCAPES.sub(b"", self.seen).replace(b"\r", b"")
        return re.sub(rb" +\n", b"\n", drawn).decode("ascii")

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
        before = self.text()
        deadline = time.monotonic() + self.QUIET
        while time.monotonic() < deadline:
            self._take(0.05)
        return self.text() == before

    def type(self, keys):
        os.write(self.master, keys)

    def wait_end(self, timeout=10):
        """The exit status, once the program has ended."""
        return self.process.wait(timeout=timeout)

    def count(self, text):
        return self.text().count(text)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        os.close(self.master)
