"""The built program on a real pseudo-terminal: it waits where it should, and only there."""
import signal
import sys

from terminal import Terminal
from texts import END, PAUSE, QUESTION, WAIT, count_line

PROGRAM = sys.argv[1]
ASK_LOWER = "untere Grenze eingeben\n"
ASK_UPPER = "obere Grenze eingeben\n"


def pauses_one_at_a_time():
    term = Terminal(PROGRAM)
    term.wait_for(QUESTION)
    assert term.stays_quiet(), "the question must wait for an answer"
    term.type(b"\n")
    term.wait_for(PAUSE)
    assert term.stays_quiet() and term.count(PAUSE) == 1, "Enter at the question shows one exercise, then waits"
    for shown in (2, 3):
        term.type(b"\n")
        term.wait_for(PAUSE, shown)
        assert term.stays_quiet() and term.count(PAUSE) == shown, "each Enter shows exactly one more exercise"
    term.type(b"x\n")
    term.wait_for(PAUSE, 5)
    assert term.stays_quiet() and term.count(PAUSE) == 5, "x and Enter pass two pauses"
    term.type(b"\x04")
    term.wait_for(PAUSE, 6)
    assert term.stays_quiet() and term.count(PAUSE) == 6, "Ctrl+D passes one pause only"
    term.type(b"\n")
    term.wait_for(PAUSE, 7)
    assert term.stays_quiet() and term.count(PAUSE) == 7, "after Ctrl+D the next pause waits again"
    term.type(b"\x03")
    assert term.process.wait(timeout=10) == -signal.SIGINT, "Ctrl+C ends the program as usual"
    term.close()


def last_pause_waits_for_enter():
    term = Terminal(PROGRAM)
    term.wait_for(QUESTION)
    term.type(b"j\n")
    term.wait_for(ASK_LOWER)
    assert term.stays_quiet()
    term.type(b"-3\n")
    term.wait_for(ASK_UPPER)
    assert term.stays_quiet()
    term.type(b"3\n")
    term.wait_for(END)
    assert count_line(0) in term.text()
    assert term.stays_quiet() and term.process.poll() is None, "the last pause waits for Enter"
    term.type(b"\n")
    assert term.process.wait(timeout=10) == 0
    term.close()


def j_and_ctrl_d_asks_for_both_bounds():
    # Ctrl+D hands over the j without a line end; there is nothing left to discard, so the
    # prompts must not wait for one.
    term = Terminal(PROGRAM)
    term.wait_for(QUESTION)
    term.type(b"j\x04")
    term.wait_for(ASK_LOWER)
    assert term.stays_quiet() and ASK_UPPER not in term.text(), "the lower bound waits to be typed"
    term.type(b"-3\n")
    term.wait_for(ASK_UPPER)
    assert term.stays_quiet()
    term.type(b"3\n")
    term.wait_for(END)
    assert count_line(0) in term.text()
    term.type(b"\n")
    assert term.process.wait(timeout=10) == 0
    term.close()


def wait_notice_before_a_long_search():
    # Every 32-bit value as bounds: the search takes very long to find its first exercise, and
    # the notice must be on the screen meanwhile.
    term = Terminal(PROGRAM)
    term.wait_for(QUESTION)
    term.type(b"j\n-2147483648 2147483647\n")
    term.wait_for(WAIT, timeout=10)
    term.type(b"\x03")
    assert term.process.wait(timeout=10) == -signal.SIGINT, "Ctrl+C ends the search at once"
    term.close()


pauses_one_at_a_time()
last_pause_waits_for_enter()
j_and_ctrl_d_asks_for_both_bounds()
wait_notice_before_a_long_search()
print("terminal dialogue: all checks passed")
