"""The Windows program under Wine on a console: Wine gives a program on a pseudo-terminal a real
Windows console, drawn on that terminal. The keys are typed there and what the console shows is
compared, with its escape sequences and CRs removed. The terminal's suspend key is off, so that
Ctrl+Z reaches the console as a key.

Wine ends a program at Ctrl+C with exit status 0 where Windows gives STATUS_CONTROL_C_EXIT: only
the end itself is checked. Not tested here: Ctrl+Break, which has no key on a pseudo-terminal."""
import os
import sys

from console_checks import (ASK_UPPER, bounds_then_last_pause, pauses_one_at_a_time, question_waits,
                            wait_notice_before_a_long_search)
from terminal import Terminal
from texts import END, WAIT, count_line

COMMAND = ["wine", sys.argv[1]]
os.environ["WINEDEBUG"] = "-all"  # Wine's own messages would mix with what the console shows
ENTER = b"\r"
CTRL_Z = b"\x1a"


def console():
    return question_waits(Terminal(COMMAND, screen=True))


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
assert term.process.wait(timeout=10) == 0
term.close()
print("Windows console under Wine: all checks passed")
