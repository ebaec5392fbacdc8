"""The Windows program under Wine on a console: Wine gives a program on a pseudo-terminal a real
Windows console, drawn on that terminal. The keys are typed there and what the console shows is
compared, with its escape sequences and CRs removed. The terminal's suspend key is off, so that
Ctrl+Z reaches the console as a key.

Wine ends a program at Ctrl+C with exit status 0 where Windows gives STATUS_CONTROL_C_EXIT: only
the end itself is checked. Not tested here: Ctrl+Break, which has no key on a pseudo-terminal."""
import os
import subprocess
import sys

from console_checks import (ASK_UPPER, bounds_then_last_pause, pauses_one_at_a_time, question_waits,
                            wait_notice_before_a_long_search)
from terminal import Terminal
from texts import END, WAIT, count_line

COMMAND = ["wine", sys.argv[1]]
os.environ["WINEDEBUG"] = "-all"  # Wine's own messages would mix with what the console shows
ENTER = b"\r"
CTRL_Z = b"\x1a"


class WineConsole(Terminal):
    """Wine ends a program at Ctrl+C from a thread it starts for that, which first stops the
    program's own thread and then ends the process. Now and then (about 1 in 100 to 200 times on
    this machine, whether the program was searching or writing, and as well with a handler of
    the program's own that ends the process at once) that thread then waits for good on a lock
    within Wine that the stopped thread held: the program's thread has ended, only Wine's end of
    the process hangs. That counts as the end it is."""

    def wait_end(self, timeout=10):
        try:
            return super().wait_end(timeout)
        except subprocess.TimeoutExpired:
            with open(f"/proc/{self.process.pid}/task/{self.process.pid}/stat") as stat:
                # The state after the name in parentheses: Z once the first thread has ended.
                if stat.read().rsplit(")", 1)[1].split()[0] != "Z":
                    raise
            print("Wine's end of the process hung after the program's thread had ended: ended by hand")
            self.process.kill()
            return self.process.wait()


def console():
    return question_waits(WineConsole(COMMAND, screen=True))


pauses_one_at_a_time(console(), ENTER, CTRL_Z + ENTER, "Ctrl+Z and Enter")
bounds_then_last_pause(console(), b"j" + ENTER, ENTER)
wait_notice_before_a_long_search(console(), ENTER)

# j, Ctrl+Z and Enter: the j is the answer, the end fails the lower bound's read at once, and the
# upper bound's read waits again.
term = console()
term.type(b"j" + CTRL_Z + ENTER)
term.wait_for(ASK_UPPER)
assert term.stays_quiet() and WAIT not in term.text(), "the upper bound waits to be typed"
term.type(b"-3 3" + ENTER)
term.wait_for(END)
assert count_line(0) in term.text(), "bounds -5 and -3 hold no exercise"
assert term.stays_quiet() and term.process.poll() is None, "the last pause waits for Enter"
term.type(ENTER)
assert term.wait_end() == 0
term.close()
print("Windows console under Wine: all checks passed")
