"""Random answer scripts, piped in and typed on a pseudo-terminal: the output is the same.

Each script answers the bounds question with a few random lines, then carries on with enough
short lines to pass every pause of any bounds it can set. Typed, the terminal's echo is off, so
what is compared is the program's own output."""
import os
import random
import select
import subprocess
import sys
import time

from terminal import start_on_terminal

PROGRAM = sys.argv[1]
SCRIPTS = 25

# First lines, mostly answers that change the bounds.
ANSWERS = ["j", "j", "j", "ja", "j -4 5", "j\t-4", "n", "", "J"]
# Lines a user might type at the bounds prompts; every bounds they can set lie within -5..5, so
# no run has more pauses than the default one.
DIALOGUE = ["j", "ja", "n", "", "J", "j -4 5", "-4 5", "-5", "-4", "-3", "5", "4", "3", "0", "+3",
            "-", "+", "abc", "  -4  ", "x y", "\t5", "-4 5 6"]
# Lines to answer the pauses with; each passes one pause per character, its line end included.
PAUSES = ["", "", "", "x", "ab", " "]
ENOUGH = 3200  # characters after the dialogue: more than the pauses of the default bounds


def make_script(rng):
    lines = [rng.choice(ANSWERS)] + [rng.choice(DIALOGUE) for _ in range(rng.randint(0, 4))]
    text = "\n".join(lines) + "\n"
    tail = []
    while sum(len(line) + 1 for line in tail) < ENOUGH:
        tail.append(rng.choice(PAUSES))
    return (text + "\n".join(tail) + "\n").encode("ascii")


def piped(script):
    done = subprocess.run([PROGRAM], input=script, capture_output=True, timeout=120)
    assert done.returncode == 0
    return done.stdout


def typed(script):
    process, master = start_on_terminal(PROGRAM, echo=False)
    os.set_blocking(master, False)
    seen, left = b"", script
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        readable, writable, _ = select.select([master], [master] if left else [], [], 1)
        if writable:
            try:
                left = left[os.write(master, left[:256]):]
            except BlockingIOError:
                pass
        if readable:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the program has ended and closed the terminal
                chunk = b""
            if not chunk:
                break
            seen += chunk
    assert process.wait(timeout=10) == 0
    os.close(master)
    return seen


def main():
    rng = random.Random(int(os.environ.get("SEED", "20261214")))
    for number in range(SCRIPTS):
        script = make_script(rng)
        by_pipe, by_hand = piped(script), typed(script)
        assert by_pipe == by_hand, (
            f"script {number} ({script[:60]!r}...): piped {len(by_pipe)} bytes, typed {len(by_hand)};"
            f" first difference at byte {next(i for i, (a, b) in enumerate(zip(by_pipe + b'#', by_hand + b'$')) if a != b)}")
    print(f"typed or piped: {SCRIPTS} scripts gave the same output")


main()
