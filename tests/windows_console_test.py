"""The Windows program under Wine on a console: Wine gives a program on a pseudo-terminal a real
Windows console, drawn on that terminal. The keys are typed there and what the console shows is
compared, with its escape sequences and CRs removed. The terminal's suspend key is off, so that
Ctrl+Z reaches the console as a key.

Not tested here: Ctrl+Break, which has no key on a pseudo-terminal."""
import os
import sys

from terminal import Terminal
from texts import END, PAUSE, QUESTION, WAIT, count_line

COMMAND = ["wine", sys.argv[1]]
os.environ["WINEDEBUG"] = "-all"  # Wine's own messages would mix with what the console shows
ASK_LOWER = "untere Grenze eingeben\n"
ASK_UPPER = "obere Grenze eingeben\n"
CTRL_Z = b"\x1a"


def console():
    term = Terminal(COMMAND, screen=True)
    term.wait_for(QUESTION, timeout=60)
    assert term.stays_quiet(), "the question must wait for an answer"
    return term


def pauses_one_at_a_time():
    term = console()
    term.type(b"\r")
    term.wait_for(PAUSE)
    assert term.stays_quiet() and term.count(PAUSE) == 1, "Enter at the question shows one exercise, then waits"
    for shown in (2, 3):
        term.type(b"\r")
        term.wait_for(PAUSE, shown)
        assert term.stays_quiet() and term.count(PAUSE) == shown, "each Enter shows exactly one more exercise"
    term.type(b"x\r")
    term.wait_for(PAUSE, 5)
    assert term.stays_quiet() and term.count(PAUSE) == 5, "x and Enter pass two pauses"
    term.type(CTRL_Z + b"\r")
    term.wait_for(PAUSE, 6)
    assert term.stays_quiet() and term.count(PAUSE) == 6, "Ctrl+Z and Enter pass one pause only"
    term.type(CTRL_Z + b"\r")
    term.wait_for(PAUSE, 7)
    assert term.stays_quiet() and term.count(PAUSE) == 7, "and so again"
    term.type(b"\r")
    term.wait_for(PAUSE, 8)
    assert term.stays_quiet() and term.count(PAUSE) == 8, "after Ctrl+Z the next pause waits again"
    term.type(b"\x03")
    # Wine ends the process with status 0 where Windows gives STATUS_CONTROL_C_EXIT: only the
    # end itself is checked.
    term.process.wait(timeout=10)
    assert term.stays_quiet() and term.count(PAUSE) == 8, "Ctrl+C ends the program at once"
    term.close()


def bounds_then_last_pause():
    term = console()
    term.type(b"j\r")
    term.wait_for(ASK_LOWER)
    assert term.stays_quiet() and ASK_UPPER not in term.text()
    term.type(b"-3\r")
    term.wait_for(ASK_UPPER)
    assert term.stays_quiet()
    term.type(b"3\r")
    term.wait_for(END)
    assert count_line(0) in term.text()
    assert term.stays_quiet() and term.process.poll() is None, "the last pause waits for Enter"
    term.type(b"\r")
    assert term.process.wait(timeout=10) == 0
    term.close()


def ctrl_z_after_j_fails_one_read():
    # j, Ctrl+Z and Enter: the j is the answer, the end fails the lower bound's read at once,
    # and the upper bound's read waits again.
    term = console()
    term.type(b"j" + CTRL_Z + b"\r")
    term.wait_for(ASK_UPPER)
    assert term.stays_quiet() and WAIT not in term.text(), "the upper bound waits to be typed"
    term.type(b"-3 3\r")
    term.wait_for(END)
    assert count_line(0) in term.text(), "bounds -5 and -3 hold no exercise"
    assert term.stays_quiet() and term.process.poll() is None, "the last pause waits for Enter"
    term.type(b"\r")
    assert term.process.wait(timeout=10) == 0
    term.close()


def wait_notice_before_a_long_search():
    term = console()
    term.type(b"j\r-2147483648 2147483647\r")
    term.wait_for(WAIT, timeout=10)
    term.type(b"\x03")
    term.process.wait(timeout=10)
    term.close()


pauses_one_at_a_time()
bounds_then_last_pause()
ctrl_z_after_j_fails_one_read()
wait_notice_before_a_long_search()
print("Windows console under Wine: all checks passed")
