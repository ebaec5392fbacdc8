"""The built program on a real pseudo-terminal: it waits where it should, and only there."""
import signal
import sys

from console_checks import (bounds_then_last_pause, pauses_one_at_a_time, question_waits,
                            wait_notice_before_a_long_search)
from terminal import Terminal

PROGRAM = sys.argv[1]
CTRL_D = b"\x04"


def terminal():
    return question_waits(Terminal(PROGRAM))


assert pauses_one_at_a_time(terminal(), b"\n", CTRL_D, "Ctrl+D") == -signal.SIGINT, "Ctrl+C ends the program as usual"
bounds_then_last_pause(terminal(), b"j\n", b"\n")
# Ctrl+D hands over the j without a line end; there is nothing left to discard, so the prompts
# must not wait for one.
bounds_then_last_pause(terminal(), b"j" + CTRL_D, b"\n")
assert wait_notice_before_a_long_search(terminal(), b"\n") == -signal.SIGINT, "Ctrl+C ends the search at once"
print("terminal dialogue: all checks passed")
