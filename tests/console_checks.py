"""What a user sees at a console, the same on a POSIX terminal and on a Windows console. Each
check takes a fresh Terminal (terminal.py) that shows the question and waits, types its keys
with the given Enter key, and closes the terminal again."""
from texts import END, PAUSE, QUESTION, WAIT, count_line

ASK_LOWER = "untere Grenze eingeben\n"
ASK_UPPER = "obere Grenze eingeben\n"
CTRL_C = b"\x03"


def question_waits(term):
    term.wait_for(QUESTION, timeout=60)
    assert term.stays_quiet(), "the question must wait for an answer"
    return term


def pauses_one_at_a_time(term, enter, end, end_name):
    """Enter, x and Enter, and `end` (the keys of an end of input) at the pauses, then Ctrl+C.
    Returns the exit status."""
    steps = [
        (enter, 1, "Enter at the question shows one exercise, then waits"),
        (enter, 2, "each Enter shows exactly one more exercise"),
        (enter, 3, "each Enter shows exactly one more exercise"),
        (b"x" + enter, 5, "x and Enter pass two pauses"),
        (end, 6, f"{end_name} passes one pause only"),
        (end, 7, f"{end_name} again passes one pause again"),
        (enter, 8, f"after {end_name} the next pause waits again"),
    ]
    for keys, shown, why in steps:
        term.type(keys)
        term.wait_for(PAUSE, shown)
        assert term.stays_quiet() and term.count(PAUSE) == shown, why
    term.type(CTRL_C)
    status = term.wait_end()
    term.stays_quiet()  # takes what is still on its way to the screen (the terminal's ^C, say)
    assert term.count(PAUSE) == 8, "Ctrl+C ends the program at once"
    term.close()
    return status


def bounds_then_last_pause(term, answer, enter):
    """`answer` to the question, then -3 and 3 at the prompts, each of which must wait: nothing
    is found, and the last pause waits for Enter."""
    term.type(answer)
    term.wait_for(ASK_LOWER)
    assert term.stays_quiet() and ASK_UPPER not in term.text(), "the lower bound waits to be typed"
    term.type(b"-3" + enter)
    term.wait_for(ASK_UPPER)
    assert term.stays_quiet(), "the upper bound waits to be typed"
    term.type(b"3" + enter)
    term.wait_for(END)
    assert count_line(0) in term.text()
    assert term.stays_quiet() and term.process.poll() is None, "the last pause waits for Enter"
    term.type(enter)
    assert term.wait_end() == 0
    term.close()


def wait_notice_before_a_long_search(term, enter):
    """Every 32-bit value as bounds: the search takes very long to find its first exercise, and
    the notice must be on the screen meanwhile. Ctrl+C ends it; returns the exit status."""
    term.type(b"j" + enter + b"-2147483648 2147483647" + enter)
    # Generous: a console that Wine draws can be slow on a busy machine, and the search never
    # finds an exercise here anyway.
    term.wait_for(WAIT, timeout=30)
    term.type(CTRL_C)
    status = term.wait_end()
    term.close()
    return status
